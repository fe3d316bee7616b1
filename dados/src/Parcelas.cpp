/*
 * Builds the queries for a client's unpaid instalments, or for none, and tells whether a due date
 * has passed.
 */
#include "dados/Parcelas.h"

#include "dados/Tabelas.h"

namespace dados {

engine::Query consultaParcelasEmAberto(std::int64_t codCliente) {
  using engine::Condition;
  return engine::Query(
      tblVencimentos::tabela,
      Condition::equals(std::string(tblVencimentos::CodCliente), engine::Value(codCliente)) &&
          Condition::equals(std::string(tblVencimentos::Pagou), engine::Value(false)));
}

engine::Query consultaNenhumaParcela() {
  return engine::Query(tblVencimentos::tabela, engine::Condition::never());
}

bool estaVencida(const engine::Value& dtVencimento, relogio::Instante agora) {
  const auto dia = dtVencimento.toDate();
  // No usable date counts as overdue. Otherwise midnight at the start of the due day is what is
  // compared with agora.
  if (!dia || !dia->ok()) return true;
  return relogio::Instante{std::chrono::local_days{*dia}} < agora;
}

}  // namespace dados
