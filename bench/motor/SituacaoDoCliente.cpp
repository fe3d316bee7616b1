// The client register's status pass: the open instalments of one client among millions,
// each checked against today.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Ambiente.h"
#include "Codigos.h"
#include "SqliteDireto.h"
#include "dados/Definicoes.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "relogio/Relogio.h"

namespace {

using benchmark::State;

// Keeps one database handle for the whole run and opens a fresh recordset per iteration, so
// opening and reading the set is timed but opening the database is not. The codes are reused in a
// cycle.
void situacaoNosso(State& state) {
  const auto dbPrincipal = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  const auto codigos = bancada::codigosSorteados(bancada::clientes());
  std::size_t i = 0;
  long devedores = 0;
  for (auto _ : state) {
    const auto parcelas =
        dbPrincipal->OpenRecordset(dados::consultaParcelasEmAberto(codigos[i++ % codigos.size()]));
    const int dtVencimento = parcelas->fieldIndex(dados::tblVencimentos::dtVencimento);
    // Read once per client, so all of that client's instalments are judged against the same
    // instant.
    const relogio::Instante agora = relogio::agora();
    bool devedor = false;
    // No early exit at the first overdue instalment: the whole set is read, as in situacaoSqlite.
    for (; !parcelas->isEOF(); parcelas->MoveNext()) {
      if (dados::estaVencida(parcelas->Field(dtVencimento), agora)) devedor = true;
    }
    devedores += devedor;
  }
  // Averaged over iterations: 30 debtors found in 120 passes show as 0.25.
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

// Zero padding keeps text order equal to date order: "2024-03-05" sorts before "2024-10-01", while
// "2024-3-5" would sort after it.
std::string hojeIso() {
  const std::chrono::year_month_day d = relogio::hoje();
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return texto;
}

// The same pass on the index with a statement prepared once, the same columns selected: ISO
// dates compare as text.
void situacaoSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::banco());
  bancada::ComandoDireto q(c, "SELECT * FROM tblVencimentos WHERE CodCliente=? AND Pagou=0");
  const auto codigos = bancada::codigosSorteados(bancada::clientes());
  const std::string hoje = hojeIso();
  std::size_t i = 0;
  long devedores = 0;
  for (auto _ : state) {
    q.ligar(1, codigos[i++ % codigos.size()]);
    bool devedor = false;
    while (q.passo()) {
      // Column 1 follows the table's column order because of SELECT *; an instalment due today
      // already counts.
      if (q.texto(1) <= hoje) devedor = true;
    }
    // SQLite refuses new bindings on a stepped statement until it is reset.
    q.reiniciar();
    devedores += devedor;
  }
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

BENCHMARK(situacaoNosso)->Name("5_situacao_do_cliente/nosso")->UseRealTime();
BENCHMARK(situacaoSqlite)->Name("5_situacao_do_cliente/sqlite")->UseRealTime();

}  // namespace
