#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Money.h"
#include "engine/Value.h"
#include "relogio/Relogio.h"

namespace engine {
class Database;
}

// The record of payments: written with the instalment's Pagou, listed, and undone.
namespace dados {

// "yyyy-mm-dd hh:mm:ss", as the record keeps times; nullopt for any other text.
std::string textoDoInstante(relogio::Instante instante);
std::optional<relogio::Instante> instanteDoTexto(std::string_view texto);

// Appends the record of a payment of the instalment of `codCliente` due `dtVencimento` for
// `valor`, made at `quando`. Called inside the transaction that sets the instalment's Pagou,
// so that both are written or neither.
void registrarPagamento(engine::Database& banco, const engine::Value& codCliente,
                        const engine::Value& dtVencimento, const engine::Value& valor,
                        relogio::Instante quando);

// The forms of payment a receipt at the counter records, as "Forma" keeps them.
inline constexpr const char* kFormasDePagamento[] = {"Dinheiro", "PIX", "Cartão de débito",
                                                     "Cartão de crédito"};

// The same, with the late charges paid with it and its form (one of kFormasDePagamento).
void registrarPagamento(engine::Database& banco, const engine::Value& codCliente,
                        const engine::Value& dtVencimento, const engine::Value& valor,
                        relogio::Instante quando, engine::Money multa, engine::Money juros,
                        const std::string& forma);

struct Pagamento {
  std::int64_t codigo = 0;
  std::int64_t codCliente = 0;
  engine::Value dtVencimento;
  engine::Value valor;
  std::string pagoEm;
  std::string estornadoEm;  // empty while the payment stands
  std::string motivoDoEstorno;
  engine::Money multa;  // late charges paid with it
  engine::Money juros;
  std::string forma;  // "" when made in the payment window, or before forms were kept

  bool estornado() const { return !estornadoEm.empty(); }
  friend bool operator==(const Pagamento&, const Pagamento&) = default;
};

// The client's payments, newest first.
std::vector<Pagamento> pagamentosDoCliente(engine::Database& banco, std::int64_t codCliente);
// The payments made from the start of `de` to the end of `ate`, oldest first, also those
// undone since (the money came in that day; its undo belongs to the day of the undo).
std::vector<Pagamento> pagamentosEntre(engine::Database& banco, std::chrono::year_month_day de,
                                       std::chrono::year_month_day ate);
// The payments undone in that period, whenever they were made, oldest undo first.
std::vector<Pagamento> estornosEntre(engine::Database& banco, std::chrono::year_month_day de,
                                     std::chrono::year_month_day ate);

// The payments of a period by form of payment, amounts and charges apart: one line per form
// that has a payment, in the order of kFormasDePagamento, those without a form (the payment
// window's, and those made before forms were kept) last.
struct TotalDaForma {
  std::string forma;  // "" for none
  std::size_t pagamentos = 0;
  engine::Money valor, multa, juros;
  friend bool operator==(const TotalDaForma&, const TotalDaForma&) = default;
};
std::vector<TotalDaForma> totaisPorForma(const std::vector<Pagamento>& pagamentos);

inline constexpr std::size_t kMaximoDoMotivo = 200;  // characters

enum class ResultadoDoEstorno {
  Estornado,
  // Someone undid it, or it is not as it was listed: nothing was written.
  JaEstornadoOuAlterado,
  // No paid instalment of the client with that due date and amount is left: it was reopened,
  // deleted or changed elsewhere. Nothing was written.
  ParcelaNaoEncontrada,
};

// Reopens the instalment the payment `lido` paid (Pagou false) and marks the payment undone at
// `quando` for `motivo`, in one transaction, after checking under the write lock that both
// are still as they were read.
ResultadoDoEstorno estornarPagamento(engine::Database& banco, const Pagamento& lido,
                                     const std::string& motivo, relogio::Instante quando);

}  // namespace dados
