#pragma once

#include <QList>
#include <deque>

#include "ui/MsgBox.h"

// Answers the program's message boxes in a test, in order, and keeps what they asked.
namespace apoio {

class RespondedorDeTeste {
 public:
  RespondedorDeTeste();   // installs itself; unanswered boxes get their last button
  ~RespondedorDeTeste();  // gives real dialogs back

  void responder(ui::Resposta resposta) { respostas_.push_back(resposta); }
  const QList<ui::Pergunta>& perguntas() const { return perguntas_; }
  void limpar() {
    perguntas_.clear();
    respostas_.clear();
  }

 private:
  std::deque<ui::Resposta> respostas_;
  QList<ui::Pergunta> perguntas_;
};

}  // namespace apoio
