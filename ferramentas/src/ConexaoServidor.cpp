/*
 * Wraps the libpq calls for opening a connection, running SQL and reading a single value. conectar
 * hands back a ConexaoPg that owns the connection, and the other functions borrow its raw pointer.
 * A failed command becomes a std::runtime_error that names the database and carries the server's
 * message without its trailing line break.
 */
#include "ConexaoServidor.h"

#include <cstring>
#include <stdexcept>

#include "dados/EsquemaServidor.h"

namespace ferramentas::detalhe {
namespace {

struct LiberaResultado {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Resultado = std::unique_ptr<PGresult, LiberaResultado>;

std::string semQuebraNoFim(const char* t) {
  std::string s = t ? t : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

std::string descrever(PGconn* c) {
  const char* host = PQhost(c);
  const char* banco = PQdb(c);
  return std::string("banco \"") + (banco ? banco : "") + "\" no servidor \"" +
         (host && *host ? host : "local") + "\"";
}

ConexaoPg conectar(const std::string& conexao) {
  char* erro = nullptr;
  PQconninfoOption* opcoes = PQconninfoParse(conexao.c_str(), &erro);
  if (!opcoes) {
    const std::string porque = semQuebraNoFim(erro);
    PQfreemem(erro);
    throw std::runtime_error("a conexão \"" + conexao + "\" não pôde ser lida (" + porque + ")");
  }
  bool temSenha = false;
  // PQconninfoParse fills in only what the string itself gives, so a password from the environment
  // or from .pgpass does not trip this.
  for (PQconninfoOption* o = opcoes; o->keyword; ++o) {
    if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) temSenha = true;
  }
  PQconninfoFree(opcoes);
  if (temSenha) {
    throw std::runtime_error(
        "a conexão traz uma senha; ponha-a no arquivo de senhas do PostgreSQL (.pgpass)");
  }
  // With the last argument at 1, dbname is expanded as a whole connection string. Later entries
  // win over earlier ones, so a connect_timeout in conexao replaces the 10 seconds given here.
  const char* chaves[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
  const char* valores[] = {"10", "zelmora-ferramentas", conexao.c_str(), nullptr};
  ConexaoPg c(PQconnectdbParams(chaves, valores, 1));
  if (!c) throw std::runtime_error("falta memória para conectar");
  if (PQstatus(c.get()) != CONNECTION_OK) {
    throw std::runtime_error("não foi possível conectar ao " + descrever(c.get()) + " (" +
                             semQuebraNoFim(PQerrorMessage(c.get())) + ")");
  }
  executar(c.get(), "SET client_encoding TO 'UTF8'; SET datestyle TO ISO");
  return c;
}

void executar(PGconn* c, const std::string& sql) {
  Resultado r(PQexec(c, sql.c_str()));
  // With several statements PQexec stops at the first failure and returns the last result, so one
  // status covers them all.
  const ExecStatusType s = PQresultStatus(r.get());
  if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
    throw std::runtime_error("erro no " + descrever(c) + ": " +
                             semQuebraNoFim(PQresultErrorMessage(r.get())));
  }
}

std::string valor(PGconn* c, const std::string& sql) {
  Resultado r(PQexec(c, sql.c_str()));
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
    throw std::runtime_error("erro no " + descrever(c) + ": " +
                             semQuebraNoFim(PQresultErrorMessage(r.get())));
  }
  if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0)) return {};
  return PQgetvalue(r.get(), 0, 0);
}

bool temTabelaDoPrograma(PGconn* c) {
  for (const char* tabela : dados::kTabelasDoPrograma) {
    // Counts ordinary and partitioned tables on the search path, ignoring case; one match is
    // enough.
    const std::string sql = std::string(
                                "SELECT count(*) FROM pg_class WHERE relkind IN ('r','p') "
                                "AND pg_table_is_visible(oid) AND lower(relname) = lower('") +
                            tabela + "')";
    if (valor(c, sql) != "0") return true;
  }
  return false;
}

}  // namespace ferramentas::detalhe
