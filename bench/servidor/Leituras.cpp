// The reads on the server store: opening the client table and the moves right after, the
// searches by part of the name and by code, and the client register's status pass, each
// beside the same statements through bare libpq on the same server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Codigos.h"
#include "PgDireto.h"
#include "ServidorDaBancada.h"
#include "dados/Definicoes.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Condition.h"
#include "engine/Database.h"
#include "relogio/Relogio.h"

namespace {

using benchmark::State;
namespace clientes = dados::tblClientes;
namespace servidor = bancada::servidor;
using Parametros = std::vector<std::optional<std::string>>;

std::unique_ptr<engine::Database> abrirNosso() {
  return engine::OpenDatabase(servidor::nomeNoMotor(), dados::definicoesDasTabelas());
}

void lerTudo(const PGresult* r, int linha) {
  for (int i = 0; i < PQnfields(r); ++i) benchmark::DoNotOptimize(PQgetvalue(r, linha, i));
}

void abrirClientesNosso(State& state) {
  const auto db = abrirNosso();
  for (auto _ : state) {
    const auto rs = db->OpenRecordset(clientes::tabela);
    benchmark::DoNotOptimize(rs->Field(0));
  }
}

// The opening and its key read, as the first move, count or position makes it.
void abrirClientesComChavesNosso(State& state) {
  const auto db = abrirNosso();
  for (auto _ : state) {
    const auto rs = db->OpenRecordset(clientes::tabela);
    benchmark::DoNotOptimize(rs->Field(0));
    benchmark::DoNotOptimize(rs->RecordCount());
  }
}

// Every key into a vector (binary, as the engine reads them), then the first row's fields.
void abrirClientesLibpq(State& state) {
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg chavesQ(c, "SELECT \"Código\" FROM \"tblClientes\" ORDER BY \"Código\"");
  bancada::ComandoPg linha(c, "SELECT * FROM \"tblClientes\" WHERE \"Código\" = $1");
  for (auto _ : state) {
    std::vector<std::int64_t> chaves;
    const bancada::ResultadoPg r = chavesQ.executar({}, true);
    for (int i = 0; i < PQntuples(r.get()); ++i)
      chaves.push_back(bancada::inteiroBinario(r.get(), i));
    if (!chaves.empty()) {
      const bancada::ResultadoPg l = linha.executar({std::to_string(chaves.front())});
      if (PQntuples(l.get()) > 0) lerTudo(l.get(), 0);
    }
    benchmark::DoNotOptimize(chaves.data());
  }
}

// Form_Activate's pair of moves; each makes a row current and so reads it.
// The register's set as its load leaves it, its keys read (the first move would read them,
// once, inside the measurement).
std::unique_ptr<engine::Recordset> clientesComChaves(engine::Database& db) {
  auto rs = db.OpenRecordset(clientes::tabela);
  rs->RecordCount();
  return rs;
}

void moveLastMoveFirstNosso(State& state) {
  const auto db = abrirNosso();
  const auto rs = clientesComChaves(*db);
  for (auto _ : state) {
    rs->MoveLast();
    benchmark::DoNotOptimize(rs->Field(1));
    rs->MoveFirst();
    benchmark::DoNotOptimize(rs->Field(1));
  }
}

void moveLastMoveFirstLibpq(State& state) {
  bancada::ConexaoPg c(servidor::conexao());
  const std::string primeira = c.valor("SELECT min(\"Código\") FROM \"tblClientes\"");
  const std::string ultima = c.valor("SELECT max(\"Código\") FROM \"tblClientes\"");
  bancada::ComandoPg linha(c, "SELECT * FROM \"tblClientes\" WHERE \"Código\" = $1");
  for (auto _ : state) {
    for (const std::string& chave : {ultima, primeira}) {
      const bancada::ResultadoPg l = linha.executar({chave});
      if (PQntuples(l.get()) > 0) lerTudo(l.get(), 0);
    }
  }
}

// No generated name holds either; the second makes every comparison fold accented capitals.
const std::vector<std::string> kAgulhas = {"qwxz", "ÇÃOÑÊZ"};

void contemNosso(State& state) {
  const auto db = abrirNosso();
  const auto rs = clientesComChaves(*db);
  const auto condicao =
      engine::Condition::contains(std::string(clientes::Nome), kAgulhas[state.range(0)]);
  for (auto _ : state) {
    rs->FindFirst(condicao);
    if (!rs->NoMatch()) state.SkipWithError("a agulha foi encontrada");
  }
}

// The server answers the same question alone, in one statement: its own case-insensitive
// match over every name, the first in code order.
void contemLibpq(State& state) {
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c,
                       "SELECT \"Código\" FROM \"tblClientes\" WHERE \"Nome\" ILIKE "
                       "'%' || $1 || '%' ORDER BY \"Código\" LIMIT 1");
  for (auto _ : state) {
    const bancada::ResultadoPg r = q.executar({kAgulhas[state.range(0)]});
    if (PQntuples(r.get()) != 0) state.SkipWithError("a agulha foi encontrada");
  }
}

// Every name in code order, bare: what the engine asked of the server for that search before
// the server narrowed the names down (the floor of folding every name on the terminal).
void nomesLibpq(State& state) {
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c,
                       "SELECT \"Código\", \"Nome\" FROM \"tblClientes\" WHERE \"Nome\" IS NOT "
                       "NULL ORDER BY \"Código\"");
  for (auto _ : state) {
    const bancada::ResultadoPg r = q.executar();
    for (int i = 0; i < PQntuples(r.get()); ++i)
      benchmark::DoNotOptimize(PQgetvalue(r.get(), i, 1));
  }
}

void porCodigoNosso(State& state) {
  const auto db = abrirNosso();
  const auto rs = clientesComChaves(*db);
  const auto codigos = bancada::codigosSorteados(servidor::clientes());
  std::size_t i = 0;
  for (auto _ : state) {
    rs->FindFirst(
        engine::Condition::equals(std::string(clientes::Codigo), codigos[i++ % codigos.size()]));
    benchmark::DoNotOptimize(rs->Field(1));
  }
}

void porCodigoLibpq(State& state) {
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c, "SELECT * FROM \"tblClientes\" WHERE \"Código\" = $1");
  const auto codigos = bancada::codigosSorteados(servidor::clientes());
  std::size_t i = 0;
  for (auto _ : state) {
    const bancada::ResultadoPg r = q.executar({std::to_string(codigos[i++ % codigos.size()])});
    if (PQntuples(r.get()) > 0) benchmark::DoNotOptimize(PQgetvalue(r.get(), 0, 1));
  }
}

void situacaoNosso(State& state) {
  const auto dbPrincipal = abrirNosso();
  const auto codigos = bancada::codigosSorteados(servidor::clientes());
  std::size_t i = 0;
  long devedores = 0;
  for (auto _ : state) {
    const auto parcelas =
        dbPrincipal->OpenRecordset(dados::consultaParcelasEmAberto(codigos[i++ % codigos.size()]));
    const int dtVencimento = parcelas->fieldIndex(dados::tblVencimentos::dtVencimento);
    const relogio::Instante agora = relogio::agora();
    bool devedor = false;
    for (; !parcelas->isEOF(); parcelas->MoveNext()) {
      if (dados::estaVencida(parcelas->Field(dtVencimento), agora)) devedor = true;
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

// The same pass on the index with a statement prepared once, every column selected: ISO
// dates compare as text.
void situacaoLibpq(State& state) {
  bancada::ConexaoPg c(servidor::conexao());
  bancada::ComandoPg q(c,
                       "SELECT * FROM \"tblVencimentos\" WHERE \"CodCliente\" = $1 AND "
                       "\"Pagou\" = false");
  const auto codigos = bancada::codigosSorteados(servidor::clientes());
  const std::string hoje = hojeIso();
  const int dtVencimento = 1;
  std::size_t i = 0;
  long devedores = 0;
  for (auto _ : state) {
    const bancada::ResultadoPg r = q.executar({std::to_string(codigos[i++ % codigos.size()])});
    bool devedor = false;
    for (int l = 0; l < PQntuples(r.get()); ++l) {
      if (std::string_view(PQgetvalue(r.get(), l, dtVencimento)) <= hoje) devedor = true;
    }
    devedores += devedor;
  }
  state.counters["devedores"] =
      benchmark::Counter(static_cast<double>(devedores), benchmark::Counter::kAvgIterations);
}

BENCHMARK(abrirClientesNosso)->Name("1_abrir_tblClientes/nosso")->UseRealTime();
BENCHMARK(abrirClientesComChavesNosso)->Name("1_abrir_tblClientes/nosso_e_chaves")->UseRealTime();
BENCHMARK(abrirClientesLibpq)->Name("1_abrir_tblClientes/libpq")->UseRealTime();
BENCHMARK(moveLastMoveFirstNosso)->Name("2_MoveLast_MoveFirst/nosso")->UseRealTime();
BENCHMARK(moveLastMoveFirstLibpq)->Name("2_MoveLast_MoveFirst/libpq")->UseRealTime();
BENCHMARK(contemNosso)->Name("3_FindFirst_contem/nosso")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(contemLibpq)->Name("3_FindFirst_contem/libpq")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(nomesLibpq)->Name("3b_nomes_ao_cliente/libpq")->UseRealTime();
BENCHMARK(porCodigoNosso)->Name("4_FindFirst_codigo/nosso")->UseRealTime();
BENCHMARK(porCodigoLibpq)->Name("4_FindFirst_codigo/libpq")->UseRealTime();
BENCHMARK(situacaoNosso)->Name("5_situacao_do_cliente/nosso")->UseRealTime();
BENCHMARK(situacaoLibpq)->Name("5_situacao_do_cliente/libpq")->UseRealTime();

}  // namespace
