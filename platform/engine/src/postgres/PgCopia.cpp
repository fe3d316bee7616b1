#include <cstdlib>
#include <exception>

#include "PgConexao.h"

namespace engine::detalhe {

void PgConexao::enviarParaCopia(const std::string& dados) {
  int posto;
  // Nonblocking, libpq refuses data it has no room for: what it holds is sent first.
  while ((posto = PQputCopyData(pg_, dados.data(), static_cast<int>(dados.size()))) == 0)
    esvaziarEnvio();
  if (posto < 0) falhar(nullptr);
  // Sent before the next block is made, so that libpq never holds more than one.
  esvaziarEnvio();
}

std::int64_t PgConexao::copiar(const std::string& copy,
                               const std::function<bool(std::string&)>& encher) {
  garantirConexao();
  const bool externa = transacaoExterna_;
  // A copy of a whole register outlasts the limit set for the windows' statements.
  comando(externa ? "SAVEPOINT zel_copia; SET LOCAL statement_timeout TO 0"
                  : "BEGIN; SET LOCAL statement_timeout TO 0");
  // Undone before the failure is told: told first, a failure inside the outer transaction
  // would abandon all of it.
  bool desfeita = false;
  const auto desfazer = [&]() noexcept {
    if (desfeita) return;
    desfeita = true;
    if (!pg_ || PQstatus(pg_) != CONNECTION_OK) return;  // the server undid it all
    if (!PQsendQuery(pg_, externa ? "ROLLBACK TO SAVEPOINT zel_copia; RELEASE SAVEPOINT zel_copia"
                                  : "ROLLBACK"))
      return;
    try {
      resposta(nullptr);
    } catch (...) {  // given up: the connection is dropped, which undoes it all the same
    }
  };
  const auto falharDesfeita = [&](const PGresult* r) {
    desfazer();
    falhar(r);
  };
  Resultado fim;
  std::exception_ptr doChamador;
  try {
    if (!PQsendQuery(pg_, copy.c_str())) falharDesfeita(nullptr);
    const Resultado inicio = proximoResultado(nullptr);
    if (PQresultStatus(inicio.get()) != PGRES_COPY_IN) {
      while (Resultado resto = proximoResultado(nullptr)) {
      }
      falharDesfeita(inicio.get());
    }
    {
      // `encher` runs while the copy holds the connection: nothing else may be sent on it.
      const Ocupacao ocupacao(ocupada_);
      try {
        std::string bloco;
        for (bool mais = true; mais;) {
          bloco.clear();
          mais = encher(bloco);
          if (!bloco.empty()) enviarParaCopia(bloco);
        }
      } catch (...) {
        if (!pg_ || PQstatus(pg_) != CONNECTION_OK) throw;  // the connection was lost
        doChamador = std::current_exception();
      }
    }
    int terminou;
    while ((terminou = PQputCopyEnd(pg_, doChamador ? "interrompida pelo programa" : nullptr)) == 0)
      esvaziarEnvio();
    if (terminou < 0) falharDesfeita(nullptr);
    fim = resposta(nullptr);
  } catch (...) {
    desfazer();
    throw;
  }
  if (doChamador) {
    desfazer();
    std::rethrow_exception(doChamador);
  }
  if (PQresultStatus(fim.get()) != PGRES_COMMAND_OK) falharDesfeita(fim.get());
  const std::string fecho = externa
                                ? "RELEASE SAVEPOINT zel_copia; SET LOCAL statement_timeout TO '" +
                                      std::string(kLimiteDaInstrucao) + "'"
                                : "COMMIT";
  // On this very connection: one made anew meanwhile (garantirConexao would make it) has lost
  // the copy, and would answer its COMMIT as if all went well.
  if (!pg_ || PQstatus(pg_) != CONNECTION_OK || !PQsendQuery(pg_, fecho.c_str())) falhar(nullptr);
  const Resultado fechado = resposta(externa ? nullptr : "COMMIT");
  if (PQresultStatus(fechado.get()) != PGRES_COMMAND_OK) {
    if (externa) desfazer();
    falhar(fechado.get());
  }
  return std::strtoll(PQcmdTuples(fim.get()), nullptr, 10);
}

}  // namespace engine::detalhe
