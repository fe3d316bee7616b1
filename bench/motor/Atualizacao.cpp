// The one-time start-up work on a file of version 0: the checked copy beside it and the new
// tables and index, as frmMain's load runs it, on a private copy of the large file each time.
#include "dados/Atualizacao.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Ambiente.h"
#include "SqliteDireto.h"
#include "dados/Esquema.h"
#include "engine/Database.h"

namespace {

using benchmark::State;
namespace fs = std::filesystem;

// The file as it was before files carried a version.
std::string arquivoDaVersaoZero(const std::string& pasta) {
  const std::string caminho = pasta + "/zelmora.mdb";
  for (const auto& e : fs::directory_iterator(pasta)) fs::remove_all(e.path());
  fs::copy_file(bancada::banco(), caminho);
  bancada::ConexaoDireta c(caminho);
  c.executar(
      "DROP TABLE IF EXISTS tblPagamentos; DROP INDEX IF EXISTS ixVencimentosPagouVencimento;"
      "DELETE FROM sqlite_sequence WHERE name = 'tblPagamentos'; PRAGMA user_version = 0;");
  return caminho;
}

void atualizacaoNossa(State& state) {
  const std::string pasta = bancada::pastaProvisoria();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string caminho = arquivoDaVersaoZero(pasta);
    state.ResumeTiming();
    auto db = engine::OpenDatabase(caminho);
    benchmark::DoNotOptimize(dados::atualizarArquivo(*db));
  }
  state.counters["parcelas"] = double(bancada::parcelas());
}

// Bare: a copy with VACUUM INTO (no check after it), then the same steps in one transaction.
void atualizacaoSqlite(State& state) {
  const std::string pasta = bancada::pastaProvisoria();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string caminho = arquivoDaVersaoZero(pasta);
    state.ResumeTiming();
    bancada::ConexaoDireta c(caminho);
    c.executar(("VACUUM INTO '" + caminho + ".copia'").c_str());
    c.executar("BEGIN IMMEDIATE");
    for (const dados::PassoDeAtualizacao& passo : dados::passosDeAtualizacao())
      c.executar(passo.sql);
    c.executar(("PRAGMA user_version = " + std::to_string(dados::kVersaoDoEsquema)).c_str());
    c.executar("COMMIT");
  }
}

BENCHMARK(atualizacaoNossa)
    ->Name("10_atualizacao_da_versao_0/nosso")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(atualizacaoSqlite)
    ->Name("10_atualizacao_da_versao_0/sqlite")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
