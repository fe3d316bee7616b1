// The debtors' report on the server, until the window's list holds its rows, beside the same
// figures asked in plain SQL through bare libpq.
#include "dados/Devedores.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "AgregadoDosDevedores.h"
#include "ModeloDeDevedores.h"
#include "PgDireto.h"
#include "ServidorDaBancada.h"
#include "dados/ConsultaDeDevedores.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "janelas/frmDevedores.h"
#include "relogio/Relogio.h"

namespace {

using benchmark::State;
namespace servidor = bancada::servidor;

void contarDevedores(State& state, std::size_t devedores) {
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

// What the user waits for: the report window built on the program-wide handle and its
// report computed (the progress dialog as the window has it), until its list model holds the
// rows in order and the totals are set. Closing the window is not timed.
void devedoresNosso(State& state) {
  const auto banco = engine::OpenDatabase(servidor::nomeNoMotor(), dados::definicoesDasTabelas());
  std::size_t devedores = 0;
  for (auto _ : state) {
    auto janela = std::make_unique<janelas::frmDevedores>(*banco);
    if (!janela->calcular()) state.SkipWithError("o relatório não foi calculado");
    devedores += static_cast<std::size_t>(janela->modelo->rowCount());
    state.PauseTiming();
    janela.reset();
    state.ResumeTiming();
  }
  contarDevedores(state, devedores);
}

// The baseline: the same figures in plain SQL (bancada::agregadoDosDevedores) on one
// connection, prepared once, every column of every row read.
void devedoresLibpq(State& state) {
  const auto agregado = bancada::agregadoDosDevedores(bancada::Dialeto::postgres, relogio::agora());
  const std::vector<std::optional<std::string>> parametros(agregado.parametros.begin(),
                                                           agregado.parametros.end());
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c, agregado.sql);
  std::size_t devedores = 0;
  for (auto _ : state) {
    const bancada::ResultadoPg r = q.executar(parametros);
    for (int linha = 0; linha < PQntuples(r.get()); ++linha) {
      ++devedores;
      for (int coluna = 0; coluna < PQnfields(r.get()); ++coluna)
        benchmark::DoNotOptimize(PQgetvalue(r.get(), linha, coluna));
    }
  }
  contarDevedores(state, devedores);
}

// A floor, not the target: the report's own statement (dados::consultaDeDevedores) on one
// connection, prepared once; every column of every row read, the whole result at once.
void devedoresMesmaInstrucao(State& state) {
  const engine::Day hoje{std::chrono::floor<std::chrono::days>(relogio::agora())};
  const dados::ConsultaDeDevedores consulta =
      dados::consultaDeDevedores(*engine::OpenDatabase(servidor::nomeNoMotor()), hoje, hoje);
  std::vector<std::optional<std::string>> parametros;
  for (const engine::Value& v : consulta.valores) parametros.push_back(v.toText());
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c, consulta.sql);
  std::size_t devedores = 0;
  for (auto _ : state) {
    const bancada::ResultadoPg r = q.executar(parametros);
    for (int linha = 0; linha < PQntuples(r.get()); ++linha) {
      ++devedores;
      for (int coluna = 0; coluna < PQnfields(r.get()); ++coluna)
        benchmark::DoNotOptimize(PQgetvalue(r.get(), linha, coluna));
    }
  }
  contarDevedores(state, devedores);
}

BENCHMARK(devedoresNosso)
    ->Name("10_relatorio_de_devedores/nosso")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(devedoresLibpq)
    ->Name("10_relatorio_de_devedores/libpq")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(devedoresMesmaInstrucao)
    ->Name("10_relatorio_de_devedores/mesma_instrucao")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
