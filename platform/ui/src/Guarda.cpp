#include "ui/Guarda.h"

#include "ui/MsgBox.h"

namespace ui {

const char* Desistencia::what() const noexcept { return "O usuário preferiu continuar editando"; }

void mostrarErro(QWidget* janela, const std::exception& erro) {
  if (dynamic_cast<const Desistencia*>(&erro)) return;  // already explained
  MsgBox(janela, QString::fromUtf8(erro.what()), Botoes::OK, Icone::Erro);
}

}  // namespace ui
