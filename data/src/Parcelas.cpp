#include "dados/Parcelas.h"

#include "dados/Tabelas.h"

namespace dados {

std::string consultaParcelasEmAberto(std::int64_t codCliente) {
  // The code is a number read from the store, never text typed by a user.
  return "SELECT * FROM " + std::string(tblVencimentos::tabela) + " WHERE " +
         std::string(tblVencimentos::CodCliente) + "=" + std::to_string(codCliente) + " AND " +
         std::string(tblVencimentos::Pagou) + "=False;";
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
