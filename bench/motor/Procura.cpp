// FindFirst on the clients: by part of the name when nobody matches (the whole table is
// scanned), and by code (a point look-up, whatever the table's size).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Ambiente.h"
#include "Codigos.h"
#include "ContemSqlite.h"
#include "SqliteDireto.h"
#include "dados/Definicoes.h"
#include "dados/Tabelas.h"
#include "engine/Condition.h"
#include "engine/Database.h"

namespace {

using benchmark::State;
namespace clientes = dados::tblClientes;

// No generated name holds either; the second makes every comparison fold accented capitals.
const std::vector<std::string> kAgulhas = {"qwxz", "ÇÃOÑÊZ"};

// The register's navigator has read the table's keys by the time the user can search (its
// load moves in the set); a set opened here reads them at its first search, which is no part
// of a search in the program.
std::unique_ptr<engine::Recordset> clientesComChaves(engine::Database& db) {
  auto rs = db.OpenRecordset(clientes::tabela);
  benchmark::DoNotOptimize(rs->RecordCount());
  return rs;
}

void contemNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  const auto rs = clientesComChaves(*db);
  const auto condicao =
      engine::Condition::contains(std::string(clientes::Nome), kAgulhas[state.range(0)]);
  // A later search on an unchanged file: the first one has checked the table already.
  rs->FindFirst(condicao);
  for (auto _ : state) {
    rs->FindFirst(condicao);
    if (!rs->NoMatch()) state.SkipWithError("a agulha foi encontrada");
  }
}

// The same search as the first one after start-up: a new handle, its keys read (untimed), no
// search before it. A search that finds nothing must tell "no such client" from a damaged
// table; a scan of every row of a table whose keys came in order vouches for it.
void contemNossoComVerificacao(State& state) {
  const auto condicao =
      engine::Condition::contains(std::string(clientes::Nome), kAgulhas[state.range(0)]);
  for (auto _ : state) {
    state.PauseTiming();
    auto db = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
    auto rs = clientesComChaves(*db);
    state.ResumeTiming();
    rs->FindFirst(condicao);
    if (!rs->NoMatch()) state.SkipWithError("a agulha foi encontrada");
    state.PauseTiming();
    rs.reset();
    db.reset();
    state.ResumeTiming();
  }
}

// The floor for a contains that folds case: one that folds A-Z only, byte by byte, with nothing
// decoded and nothing allocated per row.
void contemSoAscii(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto* h = sqlite3_value_text(argv[0]);
  const auto* n = sqlite3_value_text(argv[1]);
  if (h == nullptr || n == nullptr) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  const int nh = sqlite3_value_bytes(argv[0]);
  const int nn = sqlite3_value_bytes(argv[1]);
  const auto minuscula = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (int i = 0; i + nn <= nh; ++i) {
    int j = 0;
    while (j < nn && minuscula(h[i + j]) == minuscula(n[j])) ++j;
    if (j == nn) {
      sqlite3_result_int(ctx, 1);
      return;
    }
  }
  sqlite3_result_int(ctx, 0);
}

// The scans below run on a bare connection with our contains function and the ASCII one
// registered on it.
void varrer(State& state, const char* sql, bool pararNaPrimeira) {
  bancada::ConexaoDireta c(bancada::banco());
  engine::detalhe::registrarContem(c.db());
  sqlite3_create_function_v2(c.db(), "contem_ascii", 2,
                             SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             contemSoAscii, nullptr, nullptr, nullptr);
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

void contemAsciiSqlite(State& state) {
  varrer(state, "SELECT rowid FROM tblClientes WHERE contem_ascii(Nome, ?1) ORDER BY rowid", true);
}

// SQLite's own lower() folds ASCII letters only, so it is the cheaper work: the bound for
// what folding every letter may cost.
void instrLowerSqlite(State& state) {
  varrer(state,
         "SELECT rowid FROM tblClientes WHERE instr(lower(Nome), lower(?1)) > 0 ORDER BY rowid",
         true);
}

void porCodigoNosso(State& state) {
  const auto db = engine::OpenDatabase(bancada::banco(), dados::definicoesDasTabelas());
  const auto rs = clientesComChaves(*db);
  const auto codigos = bancada::codigosSorteados(bancada::clientes());
  std::size_t i = 0;
  for (auto _ : state) {
    rs->FindFirst(
        engine::Condition::equals(std::string(clientes::Codigo), codigos[i++ % codigos.size()]));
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
BENCHMARK(contemNossoComVerificacao)
    ->Name("3_FindFirst_contem/nosso_primeira")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime();
BENCHMARK(contemAsciiSqlite)->Name("3_FindFirst_contem/sqlite")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(contemSqlite)->Name("3b_funcao_contem/zel_contem")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(instrLowerSqlite)->Name("3b_funcao_contem/instr_lower")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(porCodigoNosso)->Name("4_FindFirst_codigo/nosso")->UseRealTime();
BENCHMARK(porCodigoSqlite)->Name("4_FindFirst_codigo/sqlite")->UseRealTime();

}  // namespace
