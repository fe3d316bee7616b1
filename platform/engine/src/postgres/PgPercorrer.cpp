#include <cstring>
#include <exception>

#include "PgConexao.h"

namespace engine::detalhe {
namespace {

// How often `continuar` is asked while rows keep coming without a wait.
constexpr auto kIntervaloEntreLinhas = std::chrono::milliseconds(100);

bool foiCancelado(const PGresult* r) {
  const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  return estado && std::strcmp(estado, "57014") == 0;
}

}  // namespace

bool PgConexao::percorrer(const std::string& sql, const Parametros& parametros,
                          const std::function<bool(const PGresult*, int)>& linha,
                          const std::function<bool()>& continuar, bool binario) {
  garantirConexao();
  const std::string& nome = preparado(sql);
  std::vector<const char*> valores;
  valores.reserve(parametros.size());
  for (const auto& p : parametros) valores.push_back(p ? p->c_str() : nullptr);
  if (!PQsendQueryPrepared(pg_, nome.c_str(), static_cast<int>(valores.size()), valores.data(),
                           nullptr, nullptr, binario ? 1 : 0))
    falhar(nullptr);
  // Refused only when nothing is in progress; then the rows come whole, handed over the same.
  PQsetSingleRowMode(pg_);
  // Taken from the statement's sending to its last result, the calls to `linha` included: a
  // statement sent from one of them would mix its answer with the rows.
  const Ocupacao tomada(ocupada_);

  // A read stopped inside BeginTrans is read to its end instead: a cancelled statement would
  // abort the transaction.
  bool parado = false, cancelado = false;
  const auto parar = [&] {
    if (parado) return;
    parado = true;
    if (!transacaoExterna_) {
      cancelarNoServidor();
      cancelado = true;
    }
  };
  const std::function<bool()> seguir = [&] {
    if (!parado && !continuar()) parar();
    return true;
  };
  Relogio::time_point perguntou = Relogio::now();
  Resultado falha;
  std::exception_ptr erroDaLinha;
  // Rows already in libpq's buffer are taken without reading the socket again: each read
  // moves what is still buffered to its front, which for a backlog of rows would copy it
  // once per row. The socket is read (and awaited) only when no whole row is left.
  const auto proximo = [&] {
    if (!PQisBusy(pg_)) return Resultado(PQgetResult(pg_));
    return proximoResultado(nullptr, continuar ? &seguir : nullptr);
  };
  while (Resultado r = proximo()) {
    const ExecStatusType estado = PQresultStatus(r.get());
    if (estado == PGRES_SINGLE_TUPLE || estado == PGRES_TUPLES_OK) {
      for (int i = 0, n = PQntuples(r.get()); i < n && !parado; ++i) {
        try {
          if (!linha(r.get(), i)) parar();
        } catch (...) {
          erroDaLinha = std::current_exception();
          parar();
        }
      }
      if (continuar && !parado && Relogio::now() - perguntou >= kIntervaloEntreLinhas) {
        perguntou = Relogio::now();
        seguir();
      }
    } else if (estado != PGRES_COMMAND_OK && !falha) {
      falha = std::move(r);
    }
    if (PQstatus(pg_) != CONNECTION_OK) break;
  }
  if (erroDaLinha) std::rethrow_exception(erroDaLinha);
  if (falha && !(cancelado && foiCancelado(falha.get()))) falhar(falha.get());
  if (PQstatus(pg_) != CONNECTION_OK) falhar(nullptr);
  return !parado;
}

}  // namespace engine::detalhe
