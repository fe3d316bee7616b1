// The debtors' report on the large file, until the window's list holds its rows, beside the
// same figures asked of bare SQLite in plain SQL.
#include "dados/Devedores.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include "AgregadoDeFaixas.h"
#include "AgregadoDosDevedores.h"
#include "Ambiente.h"
#include "Conexao.h"
#include "ModeloDeDevedores.h"
#include "SqliteDireto.h"
#include "dados/ConsultaDeDevedores.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "janelas/frmDevedores.h"
#include "relogio/Relogio.h"

namespace {

using benchmark::State;

void contarDevedores(State& state, std::size_t devedores) {
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

// Steps `q` to its end, reading every column of every row as a caller would; the rows read.
std::size_t lerAteOFim(bancada::ComandoDireto& q) {
  std::size_t linhas = 0;
  double soma = 0;
  while (q.passo()) {
    ++linhas;
    for (int coluna = 0; coluna < q.colunas(); ++coluna) {
      if (sqlite3_column_type(q.get(), coluna) == SQLITE_TEXT)
        benchmark::DoNotOptimize(q.texto(coluna));
      else
        soma += sqlite3_column_double(q.get(), coluna);
    }
  }
  benchmark::DoNotOptimize(soma);
  return linhas;
}

// What the user waits for: the report window built on the program-wide handle and its
// report computed (the progress dialog as the window has it), until its list model holds the
// rows in order and the totals are set. Closing the window is not timed.
void devedoresNosso(State& state) {
  const auto banco = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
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

// The baseline: the same figures in plain SQL (bancada::agregadoDosDevedores) on a bare
// connection, stepped to its end, each column of each row read.
void devedoresSqlite(State& state) {
  const auto agregado = bancada::agregadoDosDevedores(bancada::Dialeto::sqlite, relogio::agora());
  std::size_t devedores = 0;
  for (auto _ : state) {
    bancada::ConexaoDireta c(bancada::banco());
    bancada::ComandoDireto q(c, agregado.sql);
    for (std::size_t i = 0; i < agregado.parametros.size(); ++i)
      q.ligar(static_cast<int>(i + 1), std::string_view(agregado.parametros[i]));
    devedores += lerAteOFim(q);
  }
  contarDevedores(state, devedores);
}

// A floor, not the target: the report's own statement (dados::consultaDeDevedores, with the
// aggregate of the ranges registered) on a bare connection, prepared, stepped to its end, each
// column read.
void devedoresMesmaInstrucao(State& state) {
  const engine::Day hoje{std::chrono::floor<std::chrono::days>(relogio::agora())};
  const dados::ConsultaDeDevedores consulta =
      dados::consultaDeDevedores(*engine::OpenDatabase(bancada::banco()), hoje, hoje);
  std::size_t devedores = 0;
  for (auto _ : state) {
    bancada::ConexaoDireta c(bancada::banco());
    engine::detalhe::registrarFaixas(c.db());
    bancada::ComandoDireto q(c, consulta.sql);
    for (std::size_t i = 0; i < consulta.valores.size(); ++i)
      q.ligar(static_cast<int>(i + 1), std::string_view(consulta.valores[i].toText()));
    devedores += lerAteOFim(q);
  }
  contarDevedores(state, devedores);
}

BENCHMARK(devedoresNosso)
    ->Name("10_relatorio_de_devedores/nosso")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(devedoresSqlite)
    ->Name("10_relatorio_de_devedores/sqlite")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(devedoresMesmaInstrucao)
    ->Name("10_relatorio_de_devedores/mesma_instrucao")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
