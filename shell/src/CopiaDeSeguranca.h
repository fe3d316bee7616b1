#pragma once

class QWidget;

namespace engine {
class Database;
}

namespace shell {

// "&Cópia de Segurança...": the user picks where, the copy is written in steps with a progress
// bar, checked, and the user is told how it went. The data file itself is never changed.
void fazerCopiaDeSeguranca(QWidget* pai, const engine::Database& db);

}  // namespace shell
