/*
 * Gives the tests their databases on the test PostgreSQL, and ways to disturb them, through libpq.
 * Most helpers open a connection for the one call, and rodar turns a failed statement into an
 * exception; TerminalDeTeste instead keeps its connection until it is destroyed. Databases are
 * created, dropped and watched from the admin connection, so that the helper does not sit in the
 * database it acts on. The name given at creation is also what allows a database to be dropped
 * later.
 */
#include "ServidorDeTeste.h"

#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <stdexcept>
#include <thread>

#include "ferramentas/Servidor.h"

namespace apoio {
namespace {

struct Fecha {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Conexao = std::unique_ptr<PGconn, Fecha>;
struct Limpa {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Resultado = std::unique_ptr<PGresult, Limpa>;

Conexao conectar(const std::string& conexao) {
  Conexao c(PQconnectdb(conexao.c_str()));
  // A failed attempt still returns a connection object, which holds the error text and is closed
  // by the pointer when this throws.
  if (PQstatus(c.get()) != CONNECTION_OK) {
    throw std::runtime_error("sem conexão com o servidor de teste (" + conexao +
                             "): " + PQerrorMessage(c.get()));
  }
  return c;
}

// When sql holds several statements, PQexec returns the result of the last one run, and they share
// one transaction unless the text has its own BEGIN and COMMIT.
Resultado rodar(PGconn* c, const std::string& sql) {
  Resultado r(PQexec(c, sql.c_str()));
  const ExecStatusType s = PQresultStatus(r.get());
  if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
    throw std::runtime_error("SQL de teste falhou no servidor: " +
                             std::string(PQresultErrorMessage(r.get())) + "SQL: " + sql);
  }
  return r;
}

// to_regclass gives NULL for a missing table instead of an error, so a database without the
// program's tables counts 0.
constexpr const char* kTemClientes =
    "SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass('\"tblClientes\"') "
    "AND attname = 'Código' AND attidentity <> ''";
// GREATEST keeps the sequence from going back: with codes up to 7 and the sequence at 3 it is set
// to 7 and the next code is 8. An empty table is left alone, because setval marks its value as
// used and a fresh sequence would then start at 2.
constexpr const char* kIdentidadeAdiante =
    "SELECT setval(pg_get_serial_sequence('\"tblClientes\"', 'Código'), "
    "GREATEST((SELECT max(\"Código\") FROM \"tblClientes\"), "
    "(SELECT last_value FROM \"tblClientes_Código_seq\"))) "
    "WHERE EXISTS (SELECT 1 FROM \"tblClientes\")";
// The same for instalment keys. An aggregate over an empty table still yields one row, which
// HAVING drops so that setval does not run.
constexpr const char* kRowidAdiante =
    "SELECT setval(pg_get_serial_sequence('\"tblVencimentos\"', 'rowid'), "
    "GREATEST(max(rowid), (SELECT last_value FROM \"tblVencimentos_rowid_seq\"))) "
    "FROM \"tblVencimentos\" HAVING max(rowid) IS NOT NULL";

}  // namespace

bool noServidor() {
  const char* armazem = std::getenv("ZELMORA_TESTE_ARMAZEM");
  return armazem && std::string(armazem) == "servidor";
}

std::string conexaoDoServidorDeTeste() {
  const char* arquivo = std::getenv("ZELMORA_TESTE_PG");
  if (!arquivo || !*arquivo) {
    throw std::runtime_error(
        "ZELMORA_TESTE_PG não foi definida: rode os testes do servidor pelo ctest, que sobe o "
        "servidor de teste (servidor_pg_iniciar)");
  }
  std::ifstream f(arquivo);
  std::string conexao;
  if (!std::getline(f, conexao) || conexao.empty()) {
    throw std::runtime_error(std::string("o servidor de teste não está no ar (falta ") + arquivo +
                             "); veja a saída do teste servidor_pg_iniciar");
  }
  return conexao;
}

std::string comParametro(const std::string& conexao, const std::string& chave,
                         const std::string& valor) {
  // The key must start a word, so setting "name" leaves "dbname=a" alone; $1 puts back the space
  // matched before it.
  const std::regex existente("(^|\\s)" + chave + "=\\S*");
  if (std::regex_search(conexao, existente)) {
    return std::regex_replace(conexao, existente, "$1" + chave + "=" + valor);
  }
  return conexao + " " + chave + "=" + valor;
}

std::string criarBancoNoServidorDeTeste(bool comTabelas) {
  static std::atomic<int> contador{0};
  std::random_device aleatorio;
  // The process id separates test executables running at once, the counter separates calls within
  // one, and the random part guards against a leftover database when a process id comes round
  // again. Digits and underscores after "zt_" need no quoting in SQL and fit the pattern used when
  // dropping.
  const std::string nome = "zt_" + std::to_string(::getpid()) + "_" + std::to_string(++contador) +
                           "_" + std::to_string(aleatorio() % 100000);
  const std::string admin = conexaoDoServidorDeTeste();
  {
    Conexao c = conectar(admin);
    // Sent as a statement of its own, since CREATE DATABASE cannot run inside a transaction.
    rodar(c.get(), "CREATE DATABASE " + nome + " STRATEGY = FILE_COPY");
  }
  const std::string conexao = comParametro(admin, "dbname", nome);
  if (comTabelas) ferramentas::criarBancoNoServidor(conexao);
  return conexao;
}

void apagarBancoNoServidorDeTeste(const std::string& conexao) {
  const std::smatch m = [&] {
    std::smatch r;
    static const std::regex kBanco("dbname=(zt_[0-9_]+)");
    std::regex_search(conexao, r, kBanco);
    return r;
  }();
  // A connection string naming a database without the "zt_" prefix, such as "dbname=postgres",
  // drops nothing.
  if (m.empty()) return;
  Conexao c = conectar(conexaoDoServidorDeTeste());
  rodar(c.get(), "DROP DATABASE IF EXISTS " + m[1].str() + " WITH (FORCE)");
}

void executarNoServidor(const std::string& conexao, const std::string& sql) {
  Conexao c = conectar(conexao);
  rodar(c.get(), sql);
  const Resultado tem = rodar(c.get(), kTemClientes);
  if (std::string_view(PQgetvalue(tem.get(), 0, 0)) == "0") return;
  rodar(c.get(), kIdentidadeAdiante);
  rodar(c.get(), kRowidAdiante);
}

std::string valorNoServidor(const std::string& conexao, const std::string& sql) {
  Conexao c = conectar(conexao);
  const Resultado r = rodar(c.get(), sql);
  // No row and a NULL both come back as an empty string, so a caller cannot tell them apart.
  if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0)) return {};
  // A yes/no reads as the file's 0 or 1.
  constexpr Oid kBooleano = 16;
  if (PQftype(r.get(), 0) == kBooleano) return *PQgetvalue(r.get(), 0, 0) == 't' ? "1" : "0";
  return PQgetvalue(r.get(), 0, 0);
}

std::vector<int> processosDoBanco(const std::string& conexao) {
  const std::string banco = valorNoServidor(conexao, "SELECT current_database()");
  Conexao c = conectar(conexaoDoServidorDeTeste());
  // The backend_type test leaves out the server's own workers, such as autovacuum, which may also
  // be in this database.
  const Resultado r =
      rodar(c.get(),
            "SELECT pid FROM pg_stat_activity WHERE backend_type = 'client backend' "
            "AND pid <> pg_backend_pid() AND datname = '" +
                banco + "'");
  std::vector<int> pids;
  for (int i = 0; i < PQntuples(r.get()); ++i) pids.push_back(std::atoi(PQgetvalue(r.get(), i, 0)));
  return pids;
}

void encerrarConexoesDoBanco(const std::string& conexao) {
  for (int pid : processosDoBanco(conexao)) {
    Conexao c = conectar(conexaoDoServidorDeTeste());
    // The second argument makes the server wait up to 10,000 ms for the process to be gone, rather
    // than return as soon as the signal is sent.
    rodar(c.get(), "SELECT pg_terminate_backend(" + std::to_string(pid) + ", 10000)");
  }
}

// The process ids come from the server but the signals are sent locally, so the server must run on
// this machine under a user this process may signal. Connections opened after the list was read
// are not stopped.
ServidorCalado::ServidorCalado(const std::string& conexao) : processos_(processosDoBanco(conexao)) {
  for (int pid : processos_) ::kill(pid, SIGSTOP);
}

ServidorCalado::~ServidorCalado() { retomar(); }

void ServidorCalado::retomar() {
  for (int pid : processos_) ::kill(pid, SIGCONT);
  // Emptied so that the destructor, after an explicit call, does not signal process ids that may
  // by then belong to others.
  processos_.clear();
}

// release() hands ownership to the untyped member, which keeps libpq out of the header; the
// destructor must cast it back and close it.
TerminalDeTeste::TerminalDeTeste(const std::string& conexao)
    : conexao_(conectar(conexao).release()) {}

TerminalDeTeste::~TerminalDeTeste() { PQfinish(static_cast<PGconn*>(conexao_)); }

void TerminalDeTeste::executar(const std::string& sql) {
  rodar(static_cast<PGconn*>(conexao_), sql);
}

bool alguemEsperaUmaTrava(const std::string& conexao) {
  const std::string banco = valorNoServidor(conexao, "SELECT current_database()");
  Conexao c = conectar(conexaoDoServidorDeTeste());
  // 200 tries 50 ms apart make the 10 s. Each query is a transaction of its own and so sees the
  // current activity, not an earlier snapshot.
  for (int vez = 0; vez < 200; ++vez) {
    const Resultado r = rodar(c.get(),
                              "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                              "'Lock' AND datname = '" +
                                  banco + "'");
    if (std::string_view(PQgetvalue(r.get(), 0, 0)) != "0") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace apoio
