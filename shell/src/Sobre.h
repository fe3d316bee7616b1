#pragma once

#include <QString>

class QWidget;

namespace shell {

// What "Sobre o Zelmora Financeiro..." says: the version, where the data is and which store
// is in use, and whether this copy is portable or installed (which decides the data's place).
QString textoDoSobre();
void mostrarSobre(QWidget* janela);

}  // namespace shell
