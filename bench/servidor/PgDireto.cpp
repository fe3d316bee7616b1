/*
 * Sends SQL straight to libpq and turns its status codes into exceptions, so a caller gets a good
 * result or none at all. A ConexaoPg comes first: ComandoPg prepares its statement on it and keeps
 * a reference, so the connection must outlive its commands. Results travel as owning pointers,
 * which frees them even when the status check throws.
 */
#include "PgDireto.h"

#include <atomic>
#include <stdexcept>

namespace bancada {
namespace {

[[noreturn]] void falhar(PGconn* pg, const std::string& onde) {
  throw std::runtime_error(onde + ": " + PQerrorMessage(pg));
}

void conferir(PGconn* pg, const PGresult* r, const std::string& sql) {
  const ExecStatusType s = PQresultStatus(r);
  if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) falhar(pg, sql);
}

}  // namespace

ConexaoPg::ConexaoPg(const std::string& conexao) : pg_(PQconnectdb(conexao.c_str())) {
  if (PQstatus(pg_) != CONNECTION_OK) {
    // The text belongs to the connection, so it is copied before PQfinish. The close is explicit
    // because a constructor that throws never reaches its destructor.
    const std::string porque = PQerrorMessage(pg_);
    PQfinish(pg_);
    throw std::runtime_error("sem conexão com " + conexao + ": " + porque);
  }
  // The session the engine sets up, so that dates come back alike.
  executar("SET datestyle TO ISO; SET client_encoding TO 'UTF8'");
}

ConexaoPg::~ConexaoPg() { PQfinish(pg_); }

void ConexaoPg::executar(const char* sql) {
  const ResultadoPg r(PQexec(pg_, sql));
  conferir(pg_, r.get(), sql);
}

std::string ConexaoPg::valor(const std::string& sql) {
  const ResultadoPg r(PQexec(pg_, sql.c_str()));
  conferir(pg_, r.get(), sql);
  if (PQntuples(r.get()) == 0) throw std::runtime_error("nenhuma linha: " + sql);
  // A NULL arrives here as an empty string, which is how PQgetvalue gives it.
  return PQgetvalue(r.get(), 0, 0);
}

ComandoPg::ComandoPg(ConexaoPg& conexao, const std::string& sql) : conexao_(conexao) {
  // The names run bancada1, bancada2 and so on across the process; preparing a name already in use
  // on a session would fail.
  static std::atomic<int> proximo{0};
  nome_ = "bancada" + std::to_string(++proximo);
  const ResultadoPg r(PQprepare(conexao_.pg(), nome_.c_str(), sql.c_str(), 0, nullptr));
  conferir(conexao_.pg(), r.get(), sql);
}

ResultadoPg ComandoPg::executar(const std::vector<std::optional<std::string>>& parametros,
                                bool binario) {
  // These pointers borrow from `parametros`, which outlives the call.
  std::vector<const char*> valores;
  valores.reserve(parametros.size());
  for (const auto& p : parametros) valores.push_back(p ? p->c_str() : nullptr);
  ResultadoPg r(PQexecPrepared(conexao_.pg(), nome_.c_str(), static_cast<int>(valores.size()),
                               valores.data(), nullptr, nullptr, binario ? 1 : 0));
  conferir(conexao_.pg(), r.get(), nome_);
  return r;
}

std::int64_t inteiroBinario(const PGresult* r, int linha, int coluna) {
  const auto* b = reinterpret_cast<const unsigned char*>(PQgetvalue(r, linha, coluna));
  std::uint64_t v = 0;
  // Most significant byte first: 0 0 0 0 0 0 1 2 gives 1 * 256 + 2 = 258.
  for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
  return static_cast<std::int64_t>(v);
}

}  // namespace bancada
