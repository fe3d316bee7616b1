// Opening the client table, and what a window does right after: count, last, first, position.
// A whole table opens on its ends and first row; its keys are read at the first move.
#include <benchmark/benchmark.h>

#include <vector>

#include "Ambiente.h"
#include "SqliteDireto.h"
#include "dados/Definicoes.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"

namespace {

using benchmark::State;
namespace clientes = dados::tblClientes;

void abrirClientesNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  for (auto _ : state) {
    const auto rs = db->OpenRecordset(clientes::tabela);
    benchmark::DoNotOptimize(rs->Field(0));
  }
}

// The same and then the first move, which reads every key: what a working window's navigator
// does at its load.
void abrirClientesComChavesNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  for (auto _ : state) {
    const auto rs = db->OpenRecordset(clientes::tabela);
    benchmark::DoNotOptimize(rs->Field(0));
    rs->MoveNext();
    benchmark::DoNotOptimize(rs->Field(0));
  }
}

// Every key into a vector, then the first row's fields: what a keyset has to do at least.
void abrirClientesSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::banco());
  for (auto _ : state) {
    std::vector<std::int64_t> chaves;
    bancada::ComandoDireto q(c, "SELECT rowid FROM tblClientes ORDER BY rowid");
    while (q.passo()) chaves.push_back(q.inteiro(0));
    bancada::ComandoDireto linha(c, "SELECT * FROM tblClientes WHERE rowid=?");
    if (!chaves.empty()) {
      linha.ligar(1, chaves.front());
      if (linha.passo()) {
        for (int i = 0; i < linha.colunas(); ++i) benchmark::DoNotOptimize(linha.texto(i));
      }
    }
    benchmark::DoNotOptimize(chaves.data());
  }
}

template <typename Operacao>
void depoisDeAbrir(State& state, Operacao operacao) {
  const auto db = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  const auto rs = db->OpenRecordset(clientes::tabela);
  for (auto _ : state) operacao(*rs);
}

void recordCount(State& state) {
  depoisDeAbrir(state, [](engine::Recordset& rs) { benchmark::DoNotOptimize(rs.RecordCount()); });
}

void absolutePosition(State& state) {
  depoisDeAbrir(state,
                [](engine::Recordset& rs) { benchmark::DoNotOptimize(rs.AbsolutePosition()); });
}

// Form_Activate's pair of moves; each makes a row current and so reads it.
void moveLastMoveFirstNosso(State& state) {
  depoisDeAbrir(state, [](engine::Recordset& rs) {
    rs.MoveLast();
    benchmark::DoNotOptimize(rs.Field(1));
    rs.MoveFirst();
    benchmark::DoNotOptimize(rs.Field(1));
  });
}

void moveLastMoveFirstSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::banco());
  std::int64_t primeira = 0, ultima = 0;
  {
    // Finalized at once: a statement left on a row would hold its read transaction open and
    // spare every read below the cost of beginning one, which ours rightly pays.
    bancada::ComandoDireto extremos(c, "SELECT min(rowid), max(rowid) FROM tblClientes");
    extremos.passo();
    primeira = extremos.inteiro(0);
    ultima = extremos.inteiro(1);
  }
  bancada::ComandoDireto linha(c, "SELECT * FROM tblClientes WHERE rowid=?");
  for (auto _ : state) {
    for (const std::int64_t chave : {ultima, primeira}) {
      linha.ligar(1, chave);
      if (linha.passo()) {
        for (int i = 0; i < linha.colunas(); ++i) benchmark::DoNotOptimize(linha.texto(i));
      }
      linha.reiniciar();
    }
  }
}

BENCHMARK(abrirClientesNosso)->Name("1_abrir_tblClientes/nosso")->UseRealTime();
BENCHMARK(abrirClientesComChavesNosso)->Name("1_abrir_tblClientes/nosso_e_chaves")->UseRealTime();
BENCHMARK(abrirClientesSqlite)->Name("1_abrir_tblClientes/sqlite")->UseRealTime();
BENCHMARK(recordCount)->Name("2_RecordCount/nosso")->UseRealTime();
BENCHMARK(absolutePosition)->Name("2_AbsolutePosition/nosso")->UseRealTime();
BENCHMARK(moveLastMoveFirstNosso)->Name("2_MoveLast_MoveFirst/nosso")->UseRealTime();
BENCHMARK(moveLastMoveFirstSqlite)->Name("2_MoveLast_MoveFirst/sqlite")->UseRealTime();

}  // namespace
