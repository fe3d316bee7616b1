#pragma once

class QApplication;

namespace ui {

// What every Qt process of the program (and every window test) sets up first: pt-BR locale
// and Qt's own pt-BR texts, the 8-point sans serif the layouts were measured with.
void prepararAplicacao(QApplication& app);

}  // namespace ui
