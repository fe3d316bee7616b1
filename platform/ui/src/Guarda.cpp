/*
 * Shows a caught exception in an error box. An engine::EngineError adds its details to the box,
 * other exceptions show only what(), and a Desistencia shows nothing.
 */
#include "ui/Guarda.h"

#include "engine/EngineError.h"
#include "ui/MsgBox.h"

namespace ui {

const char* Desistencia::what() const noexcept { return "O usuário preferiu continuar editando"; }

void mostrarErro(QWidget* janela, const std::exception& erro) {
  if (dynamic_cast<const Desistencia*>(&erro)) return;  // already explained
  const auto* doArmazem = dynamic_cast<const engine::EngineError*>(&erro);
  MsgBox(janela, QString::fromUtf8(erro.what()), Botoes::OK, Icone::Erro, {},
         doArmazem ? QString::fromStdString(doArmazem->details()) : QString());
}

}  // namespace ui
