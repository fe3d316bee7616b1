#include "dados/Parcelas.h"

#include "dados/Tabelas.h"

namespace dados {

std::string consultaParcelasEmAberto(std::int64_t codCliente) {
  // The code is a number read from the store, never text typed by a user.
  std::string sql = "SELECT * FROM ";
  sql.reserve(80);
  sql.append(tblVencimentos::tabela).append(" WHERE ").append(tblVencimentos::CodCliente);
  sql.append("=").append(std::to_string(codCliente)).append(" AND ");
  sql.append(tblVencimentos::Pagou).append("=False;");
  return sql;
}

std::string consultaNenhumaParcela() {
  return "SELECT * FROM " + std::string(tblVencimentos::tabela) + " WHERE 0=1;";
}

bool estaVencida(const engine::Value& dtVencimento, relogio::Instante agora) {
  const auto dia = dtVencimento.toDate();
  if (!dia || !dia->ok()) return true;
  return relogio::Instante{std::chrono::local_days{*dia}} < agora;
}

}  // namespace dados
