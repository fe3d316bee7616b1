// The one-time start-up work on a file of version 0: the checked copy beside it and the new
// tables and index, as frmMain's load runs it, on a private copy of the large file each time.
#include "dados/Atualizacao.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Ambiente.h"
#include "SqliteDireto.h"
#include "dados/Esquema.h"
#include "engine/Database.h"

namespace {

using benchmark::State;
namespace fs = std::filesystem;

// The file as it was before files carried a version: the first two tables and their index,
// whatever later versions added.
std::string arquivoDaVersaoZero(const std::string& pasta) {
  const std::string caminho = pasta + "/zelmora.mdb";
  for (const auto& e : fs::directory_iterator(pasta)) fs::remove_all(e.path());
  fs::copy_file(bancada::banco(), caminho);
  bancada::ConexaoDireta c(caminho);
  std::vector<std::string> comandos;
  {
    bancada::ComandoDireto novos(
        c,
        "SELECT CASE type WHEN 'table' THEN 'DROP TABLE \"' ELSE 'DROP INDEX \"' END || name "
        "|| '\"' FROM sqlite_master WHERE sql IS NOT NULL AND ((type = 'table' AND name NOT IN "
        "('tblClientes', 'tblVencimentos', 'sqlite_sequence')) OR (type = 'index' AND tbl_name "
        "IN ('tblClientes', 'tblVencimentos') AND name <> 'ixVencimentosClientePagou'))");
    while (novos.passo()) comandos.emplace_back(novos.texto(0));
  }
  for (const std::string& comando : comandos) c.executar(comando.c_str());
  c.executar(
      "DELETE FROM sqlite_sequence WHERE name NOT IN ('tblClientes'); PRAGMA user_version = 0;");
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
