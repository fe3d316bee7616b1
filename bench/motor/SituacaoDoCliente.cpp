// The client register's status pass: the open instalments of one client among millions,
// each checked against today.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Ambiente.h"
#include "Codigos.h"
#include "SqliteDireto.h"
#include "clock/Relogio.h"
#include "dados/Definicoes.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"

namespace {

using benchmark::State;

void situacaoNosso(State& state) {
  const auto dbPrincipal = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  const auto codigos = bancada::codigosSorteados(bancada::clientes());
  std::size_t i = 0;
  long devedores = 0;
  for (auto _ : state) {
    const auto parcelas =
        dbPrincipal->OpenRecordset(dados::consultaParcelasEmAberto(codigos[i++ % codigos.size()]));
    const int dtVencimento = parcelas->fieldIndex(dados::tblVencimentos::dtVencimento);
    bool devedor = false;
    for (; !parcelas->isEOF(); parcelas->MoveNext()) {
      if (dados::estaVencida(parcelas->Field(dtVencimento), relogio::agora())) devedor = true;
    }
    devedores += devedor;
  }
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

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
      if (q.texto(1) <= hoje) devedor = true;
    }
    q.reiniciar();
    devedores += devedor;
  }
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

// What a keyset has to do at least for the same pass, on a bare connection: in one read
// transaction, the keys by the same condition (so the same index and order as ours), then each
// row by its key from the table. The bare query above reads every column from the covering
// index of open instalments instead, and never touches the table.
void situacaoPisoSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::banco());
  bancada::ComandoDireto comeca(c, "BEGIN");
  bancada::ComandoDireto confirma(c, "COMMIT");
  bancada::ComandoDireto chaves(
      c, "SELECT rowid FROM \"tblVencimentos\" WHERE (CodCliente=?1 AND Pagou=False)");
  bancada::ComandoDireto linha(
      c, "SELECT CodCliente, dtVencimento, Valor, Pagou FROM tblVencimentos WHERE rowid = ?1");
  const auto codigos = bancada::codigosSorteados(bancada::clientes());
  const std::string hoje = hojeIso();
  std::vector<std::int64_t> lidas;
  std::size_t i = 0;
  long devedores = 0;
  for (auto _ : state) {
    comeca.executarAteOFim();
    chaves.ligar(1, codigos[i++ % codigos.size()]);
    lidas.clear();
    while (chaves.passo()) lidas.push_back(chaves.inteiro(0));
    chaves.reiniciar();
    bool devedor = false;
    for (const std::int64_t chave : lidas) {
      linha.ligar(1, chave);
      if (linha.passo() && linha.texto(1) <= hoje) devedor = true;
      linha.reiniciar();
    }
    confirma.executarAteOFim();
    devedores += devedor;
  }
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

BENCHMARK(situacaoNosso)->Name("5_situacao_do_cliente/nosso")->UseRealTime();
BENCHMARK(situacaoSqlite)->Name("5_situacao_do_cliente/sqlite")->UseRealTime();
// The floor beside the same bare query, in a group of its own: the target is ours's alone.
BENCHMARK(situacaoPisoSqlite)->Name("5b_piso_da_situacao/chaves_e_linhas")->UseRealTime();
BENCHMARK(situacaoSqlite)->Name("5b_piso_da_situacao/sqlite")->UseRealTime();

}  // namespace
