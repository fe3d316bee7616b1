// The check every start runs on the data file in the background: SQLite's quick check of every
// page and tree through the engine (a connection of its own), beside the same pragma on a bare
// connection; and how long closing the program waits for a check under way to stop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stop_token>
#include <thread>

#include "Ambiente.h"
#include "SqliteDireto.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

namespace {

using benchmark::State;
using Relogio = std::chrono::steady_clock;

void verificacaoRapidaNossa(State& state) {
  const auto db = engine::OpenDatabase(bancada::banco());
  for (auto _ : state) benchmark::DoNotOptimize(db->quickCheck());
}

void verificacaoRapidaSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::banco());
  for (auto _ : state) {
    bancada::ComandoDireto verifica(c, "PRAGMA quick_check(20)");
    while (verifica.passo()) {
    }
  }
}

// The stop is asked `Arg` ms into the check; the time is from the request to the check's end.
void paradaDaVerificacao(State& state) {
  const auto db = engine::OpenDatabase(bancada::banco());
  for (auto _ : state) {
    std::stop_source parada;
    std::jthread verificacao([&] {
      try {
        db->quickCheck({}, parada.get_token());
      } catch (const engine::EngineError&) {
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
    const auto pedido = Relogio::now();
    parada.request_stop();
    verificacao.join();
    state.SetIterationTime(std::chrono::duration<double>(Relogio::now() - pedido).count());
  }
}

BENCHMARK(verificacaoRapidaNossa)
    ->Name("12_verificacao_rapida/nosso")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(verificacaoRapidaSqlite)
    ->Name("12_verificacao_rapida/sqlite")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The stop is asked 100 ms and 300 ms into the check.
BENCHMARK(paradaDaVerificacao)
    ->Name("12_parada_da_verificacao")
    ->Arg(100)
    ->Arg(300)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
