/*
 * Stands in for the user at message boxes: the handler installed here records each question, runs
 * the test's callback and then takes the next queued answer, or the box's last button when the
 * queue is empty.
 */
#include "Respondedor.h"

namespace apoio {
namespace {
ui::Resposta ultimoBotao(ui::Botoes botoes) {
  switch (botoes) {
    case ui::Botoes::OK:
      return ui::Resposta::OK;
    case ui::Botoes::OKCancel:
      return ui::Resposta::Cancel;
    case ui::Botoes::YesNo:
      return ui::Resposta::No;
    case ui::Botoes::YesNoPadraoNao:
      return ui::Resposta::No;
  }
  return ui::Resposta::OK;
}
}  // namespace

RespondedorDeTeste::RespondedorDeTeste() {
  ui::fixarRespondedor([this](const ui::Pergunta& p) {
    perguntas_.append(p);
    // Runs before the queue is looked at, so the callback can still queue the answer to this very
    // box.
    if (aoPerguntar_) aoPerguntar_(p);
    if (respostas_.empty()) return ultimoBotao(p.botoes);
    const ui::Resposta r = respostas_.front();
    respostas_.pop_front();
    return r;
  });
}

RespondedorDeTeste::~RespondedorDeTeste() { ui::fixarRespondedor({}); }

}  // namespace apoio
