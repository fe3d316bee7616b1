#include <poll.h>

#include "PgConexao.h"

namespace engine::detalhe {
namespace {

constexpr int kIntervaloMs = 100;

bool esperarSocket(PGconn* pg, int ms) {
  pollfd p{PQsocket(pg), POLLIN, 0};
  return ::poll(&p, 1, ms) != 0;
}

void cancelar(PGconn* pg) {
  if (PGcancel* c = PQgetCancel(pg)) {
    char erro[256];
    PQcancel(c, erro, sizeof erro);
    PQfreeCancel(c);
  }
}

}  // namespace

Resultado PgConexao::executarAcompanhado(const std::string& sql, const Parametros& parametros,
                                         const std::function<bool()>& continuar) {
  if (!continuar) return executar(sql, parametros);
  garantirConexao();
  const std::string& nome = preparado(sql);
  std::vector<const char*> valores;
  for (const auto& p : parametros) valores.push_back(p ? p->c_str() : nullptr);
  if (!PQsendQueryPrepared(pg_, nome.c_str(), static_cast<int>(valores.size()), valores.data(),
                           nullptr, nullptr, 0))
    falhar(nullptr);
  bool cancelado = false;
  while (PQisBusy(pg_)) {
    if (!esperarSocket(pg_, kIntervaloMs) && !cancelado && !transacaoExterna_ && !continuar()) {
      cancelar(pg_);
      cancelado = true;
    }
    if (!PQconsumeInput(pg_)) break;
  }
  Resultado r(PQgetResult(pg_));
  while (PGresult* resto = PQgetResult(pg_)) PQclear(resto);
  if (cancelado) return nullptr;
  const ExecStatusType estado = PQresultStatus(r.get());
  if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) falhar(r.get());
  return r;
}

}  // namespace engine::detalhe
