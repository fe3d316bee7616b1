#pragma once

class QWidget;

namespace engine {
class Database;
}

namespace shell {

// "Exportar &Dados (CSV)...": the user picks a folder; the clients and the instalments go to
// two CSV files there, named with the day; the user is told where, or why not.
void exportarDados(QWidget* pai, engine::Database& db);

}  // namespace shell
