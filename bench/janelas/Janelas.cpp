/*
 * Connects the windows to a benchmark's file and answers their message boxes without a user.
 * usarBanco installs the answering function, which records the question's text, and
 * falharSePerguntou later turns a recorded text into a benchmark error. Call usarBanco before
 * opening a window, since it also clears what an earlier benchmark left.
 */
#include "Janelas.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>

#include "Ambiente.h"
#include "dados/Caminho.h"
#include "ui/MsgBox.h"

namespace bancada {
namespace {

std::string g_ultimaPergunta;

}  // namespace

void usarBanco(const std::string& banco) {
  dados::fixarPastaDoPrograma(pastaDe(banco));
  g_ultimaPergunta.clear();
  ui::fixarRespondedor([](const ui::Pergunta& p) {
    g_ultimaPergunta = p.texto.toStdString();
    // Declines yes/no questions and acknowledges the rest, so that no box waits for a click.
    return p.botoes == ui::Botoes::YesNo ? ui::Resposta::No : ui::Resposta::OK;
  });
}

void falharSePerguntou(benchmark::State& state) {
  if (!g_ultimaPergunta.empty())
    state.SkipWithError(("a janela perguntou: " + g_ultimaPergunta).c_str());
}

const std::string& ultimaPergunta() { return g_ultimaPergunta; }

void esvaziarEventos() { QCoreApplication::processEvents(); }

}  // namespace bancada
