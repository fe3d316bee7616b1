#include "ui/Guarda.h"

#include "ui/MsgBox.h"

namespace ui {

void mostrarErro(QWidget* janela, const std::exception& erro) {
  MsgBox(janela, QString::fromUtf8(erro.what()), Botoes::OK, Icone::Erro);
}

}  // namespace ui
