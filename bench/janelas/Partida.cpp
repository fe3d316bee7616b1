// The program's start-up as `main` runs it: the main window's load (the file opened, its tables
// checked, the program-wide handles opened) until the window is shown and the event queue is
// empty, offscreen; on the file given and, as the baseline, on a file of 10 clients.
//
// Two ways: `1a_partida` builds the main window again and again in this process, so it times
// the load alone; `1b_partida_processo` starts a new process each time, as a user does, and
// times from before the fork until the child's window is shown: loading the program and its
// libraries, QApplication and the platform plugin included.
#include "Partida.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "Ambiente.h"
#include "Janelas.h"
#include "Module1.h"
#include "ProcessoFilho.h"
#include "frmMain.h"
#include "ui/Aplicacao.h"

namespace bancada {

std::int64_t agoraNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What main does up to the event loop; the automatic copy it then starts beside the window
// holds nothing up, so it is left out.
int partidaNoFilho(const std::string& banco) {
  static char nome[] = "zelmora";
  static char* argv[] = {nome, nullptr};
  int argc = 1;
  QApplication app(argc, argv);
  ui::prepararAplicacao(app);
  usarBanco(banco);
  int saida = 1;
  {
    shell::frmMain janela;
    if (janela.Load()) {
      janela.show();
      esvaziarEventos();
      std::printf("%lld\n", static_cast<long long>(agoraNs()));
      std::fflush(stdout);
      saida = ultimaPergunta().empty() ? 0 : 1;
    }
  }
  Module1::liberar();
  return saida;
}

}  // namespace bancada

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

const std::string& banco10Clientes() {
  static const std::string pequeno = bancada::bancoPequeno(10);
  return pequeno;
}

void partidaNoArquivo(State& state) { partida(state, bancada::banco()); }
void partidaCom10Clientes(State& state) { partida(state, banco10Clientes()); }

void partidaEmProcesso(State& state, const std::string& banco) {
  try {
    for (auto _ : state) {
      const std::int64_t antes = bancada::agoraNs();
      const std::int64_t mostrada = std::stoll(bancada::saidaDoFilho("--filho-partida=" + banco));
      state.SetIterationTime(static_cast<double>(mostrada - antes) * 1e-9);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void processoNoArquivo(State& state) { partidaEmProcesso(state, bancada::banco()); }
void processoCom10Clientes(State& state) { partidaEmProcesso(state, banco10Clientes()); }

BENCHMARK(partidaNoArquivo)->Name("1a_partida/frmMain")->UseRealTime();
BENCHMARK(partidaCom10Clientes)->Name("1a_partida/10_clientes")->UseRealTime();
BENCHMARK(processoNoArquivo)->Name("1b_partida_processo/frmMain")->UseManualTime();
BENCHMARK(processoCom10Clientes)->Name("1b_partida_processo/10_clientes")->UseManualTime();

}  // namespace
