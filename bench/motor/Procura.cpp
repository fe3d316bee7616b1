// FindFirst on the clients: by part of the name when nobody matches (the whole table is
// scanned), and by code (a point look-up, whatever the table's size).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ambiente.h"
#include "Codigos.h"
#include "Contem.h"
#include "SqliteDireto.h"
#include "dados/Tabelas.h"
#include "engine/Condition.h"
#include "engine/Database.h"

namespace {

using benchmark::State;
namespace clientes = dados::tblClientes;

// No generated name holds either; the second makes every comparison fold accented capitals.
const std::vector<std::string> kAgulhas = {"qwxz", "ÇÃOÑÊZ"};

void contemNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::banco());
  const auto rs = db->OpenRecordset(clientes::tabela);
  const auto condicao =
      engine::Condition::contains(std::string(clientes::Nome), kAgulhas[state.range(0)]);
  for (auto _ : state) {
    rs->FindFirst(condicao);
    if (!rs->NoMatch()) state.SkipWithError("a agulha foi encontrada");
  }
}

// The scans below run on a bare connection with our contains function registered on it.
void varrer(State& state, const char* sql, bool pararNaPrimeira) {
  bancada::ConexaoDireta c(bancada::banco());
  engine::detalhe::registrarContem(c.db());
  for (auto _ : state) {
    bancada::ComandoDireto q(c, sql);
    q.ligar(1, kAgulhas[state.range(0)]);
    while (q.passo()) {
      benchmark::DoNotOptimize(q.inteiro(0));
      if (pararNaPrimeira) break;
    }
  }
}

void contemSqlite(State& state) {
  varrer(state, "SELECT rowid FROM tblClientes WHERE zel_contem(Nome, ?1) ORDER BY rowid", true);
}

// SQLite's own lower() folds ASCII letters only, so it is the cheaper work: the bound for
// what folding every letter may cost.
void instrLowerSqlite(State& state) {
  varrer(state,
         "SELECT rowid FROM tblClientes WHERE instr(lower(Nome), lower(?1)) > 0 ORDER BY rowid",
         true);
}

void porCodigoNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::banco());
  const auto rs = db->OpenRecordset(clientes::tabela);
  const auto codigos = bancada::codigosSorteados(bancada::clientes());
  std::size_t i = 0;
  for (auto _ : state) {
    rs->FindFirst(
        engine::Condition::equals(std::string(clientes::Código), codigos[i++ % codigos.size()]));
    benchmark::DoNotOptimize(rs->Field(1));
  }
}

void porCodigoSqlite(State& state) {
  bancada::ConexaoDireta c(bancada::banco());
  bancada::ComandoDireto q(c, "SELECT * FROM tblClientes WHERE \"Código\"=?");
  const auto codigos = bancada::codigosSorteados(bancada::clientes());
  std::size_t i = 0;
  for (auto _ : state) {
    q.ligar(1, codigos[i++ % codigos.size()]);
    if (q.passo()) benchmark::DoNotOptimize(q.texto(1));
    q.reiniciar();
  }
}

BENCHMARK(contemNosso)->Name("3_FindFirst_contem/nosso")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(contemSqlite)->Name("3_FindFirst_contem/sqlite")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(contemSqlite)->Name("3b_funcao_contem/zel_contem")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(instrLowerSqlite)->Name("3b_funcao_contem/instr_lower")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(porCodigoNosso)->Name("4_FindFirst_codigo/nosso")->UseRealTime();
BENCHMARK(porCodigoSqlite)->Name("4_FindFirst_codigo/sqlite")->UseRealTime();

}  // namespace
