// The program's start-up as `main` runs it: the main window's load (the file opened, its tables
// checked, the program-wide handles opened) until the window is shown and the event queue is
// empty, offscreen; on the file given and, as the baseline, on a file of 10 clients.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Ambiente.h"
#include "Janelas.h"
#include "Module1.h"
#include "frmMain.h"

namespace {

using benchmark::State;

void partida(State& state, const std::string& banco) {
  bancada::usarBanco(banco);
  for (auto _ : state) {
    auto janela = std::make_unique<shell::frmMain>();
    if (!janela->Load()) {
      state.SkipWithError("a partida falhou");
      break;
    }
    janela->show();
    bancada::esvaziarEventos();
    // Ending the program is not part of starting it.
    state.PauseTiming();
    janela.reset();
    Module1::liberar();
    bancada::esvaziarEventos();
    state.ResumeTiming();
  }
  bancada::falharSePerguntou(state);
}

void partidaNoArquivo(State& state) { partida(state, bancada::banco()); }

void partidaCom10Clientes(State& state) {
  static const std::string pequeno = bancada::bancoPequeno(10);
  partida(state, pequeno);
}

BENCHMARK(partidaNoArquivo)->Name("1a_partida/frmMain")->UseRealTime();
BENCHMARK(partidaCom10Clientes)->Name("1a_partida/10_clientes")->UseRealTime();

}  // namespace
