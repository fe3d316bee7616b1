// The debtors' report: one aggregate query over every open instalment of the file, grouped by
// client, with each debtor's name, phone and city.
#include "dados/Devedores.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include "AgregadoDeFaixas.h"
#include "Ambiente.h"
#include "Conexao.h"
#include "SqliteDireto.h"
#include "SqliteResumo.h"
#include "clock/Relogio.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"

namespace {

using benchmark::State;

void contarDevedores(State& state, std::size_t devedores) {
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

// What the report window does on the program-wide handle it borrows: runs the query through
// the engine, builds every row, totals and ranges, and sorts by the overdue amount.
void devedoresNosso(State& state) {
  const auto banco = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  std::size_t devedores = 0;
  for (auto _ : state) {
    const auto relatorio = dados::calcularDevedores(*banco, relogio::agora(), [] { return true; });
    devedores += relatorio->devedores.size();
    benchmark::DoNotOptimize(relatorio->totalVencido);
  }
  contarDevedores(state, devedores);
}

// The same statement on a bare connection (with the engine's aggregate of the ranges
// registered on it): prepared, stepped to its end, each column read.
void devedoresSqlite(State& state) {
  const auto agora = relogio::agora();
  const engine::Dia hoje{std::chrono::floor<std::chrono::days>(agora)};
  const engine::PedidoDeResumo pedido = dados::pedidoDeDevedores(hoje, hoje);
  std::string sql;
  {
    engine::detalhe::Conexao conexao(bancada::banco());
    sql = engine::detalhe::sqlDoResumo(conexao, pedido);
  }
  const engine::detalhe::FaixasEmDias faixas = engine::detalhe::faixasEmDias(pedido);
  std::size_t devedores = 0;
  for (auto _ : state) {
    bancada::ConexaoDireta c(bancada::banco());
    engine::detalhe::registrarFaixas(c.db());
    bancada::ComandoDireto q(c, sql);
    engine::detalhe::ligarFaixas(q.get(), 1, faixas);
    double soma = 0;
    while (q.passo()) {
      ++devedores;
      for (int coluna = 0; coluna < q.colunas(); ++coluna) {
        if (sqlite3_column_type(q.get(), coluna) == SQLITE_TEXT)
          benchmark::DoNotOptimize(q.texto(coluna));
        else if (sqlite3_column_type(q.get(), coluna) == SQLITE_BLOB)
          benchmark::DoNotOptimize(sqlite3_column_blob(q.get(), coluna));
        else
          soma += sqlite3_column_double(q.get(), coluna);
      }
    }
    benchmark::DoNotOptimize(soma);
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

}  // namespace
