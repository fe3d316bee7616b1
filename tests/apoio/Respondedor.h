#pragma once

#include <QList>
#include <deque>
#include <functional>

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
  // Runs while a box is up, before it is answered: a test changes the world under a question.
  void aoPerguntar(std::function<void(const ui::Pergunta&)> acao) {
    aoPerguntar_ = std::move(acao);
  }

 private:
  std::deque<ui::Resposta> respostas_;
  QList<ui::Pergunta> perguntas_;
  std::function<void(const ui::Pergunta&)> aoPerguntar_;
};

}  // namespace apoio
