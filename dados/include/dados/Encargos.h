#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/Money.h"

// The charges a shop may add to a late instalment: a fine (multa) once, and simple interest
// (juros de mora) pro rata die, a month counting 30 days, both after a grace period.
//
//   const dados::Encargos e = dados::encargosDoAtraso(valor, vencimento, hoje, regra);
//   e.total()   // V + multa + juros, each rounded to the centavo
namespace dados {

// Percentages in hundredths of a point (2,00% is 200), as the shop's data keeps them.
struct RegraDeEncargos {
  int multa = 0;     // % of the instalment, once
  int juros = 0;     // % a month
  int carencia = 0;  // days after the due date that bear no charges

  friend bool operator==(const RegraDeEncargos&, const RegraDeEncargos&) = default;
};

// The Código de Defesa do Consumidor (art. 52, § 1º) caps a consumer's late fine at 2% of the
// instalment; a lender who is not a bank may charge at most 1% a month (Código Civil art. 406
// with the Lei de Usura, Decreto 22.626/1933). The grace period is the shop's own: up to 30.
inline constexpr int kMultaMaxima = 200;
inline constexpr int kJurosMaximo = 100;
inline constexpr int kCarenciaMaxima = 30;

struct Encargos {
  engine::Money valor;
  int diasDeAtraso = 0;  // the day received minus the due day; 0 when not late
  engine::Money multa;
  engine::Money juros;

  engine::Money total() const {
    return engine::Money::fromTenThousandths(valor.tenThousandths() + multa.tenThousandths() +
                                             juros.tenThousandths());
  }
  // What the client pays for it: the total to the centavo (an amount may keep 4 places).
  engine::Money aCobrar() const;
  engine::Money encargos() const {
    return engine::Money::fromTenThousandths(multa.tenThousandths() + juros.tenThousandths());
  }
  friend bool operator==(const Encargos&, const Encargos&) = default;
};

// With n = recebimento − vencimento calendar days: when n > carência, multa = V × multa% and
// juros = V × juros% ÷ 30 × n, each rounded half away from zero to the centavo; otherwise
// both are 0. An instalment without a valid due date (nullopt) bears none: its lateness is
// unknown.
Encargos encargosDoAtraso(engine::Money valor,
                          std::optional<std::chrono::year_month_day> vencimento,
                          std::chrono::year_month_day recebimento, const RegraDeEncargos& regra);

// The same for what is still open of an instalment received in part before, on the days
// `partesPagas` (its standing part payments). A part paid after the grace period paid the
// fine, whole, and the interest up to its day on all that was then owed (a part payment
// covers the charges first): the rest then bears no fine, and its interest runs from the day
// of the latest such part only. Parts paid within the grace period paid no charges, so the
// rest is charged as any instalment, from its due date. diasDeAtraso stays counted from the
// due date.
Encargos encargosDoAtraso(engine::Money valor,
                          std::optional<std::chrono::year_month_day> vencimento,
                          std::chrono::year_month_day recebimento, const RegraDeEncargos& regra,
                          std::span<const std::chrono::year_month_day> partesPagas);

// "2,00", "2", "1,5", "0.75" -> hundredths of a point (200, 200, 150, 75); nullopt for a text
// that is not a number of at most two decimals, or negative.
std::optional<int> percentualDoTexto(std::string_view texto);
// 200 -> "2,00".
std::string textoDoPercentual(int centesimos);

// Why a rule cannot be kept, in Portuguese, or "" when it can.
std::string problemaDaRegra(const RegraDeEncargos& regra);

// How a part payment of `recebido` splits over an instalment and its charges (Código Civil,
// art. 354: the charges first, then the amount).
struct Reparticao {
  engine::Money multa;  // of the charges, what was paid
  engine::Money juros;
  engine::Money doValor;  // of the instalment's amount, what was paid
  engine::Money resta;    // of the amount, what stays open (0 when paid in full)
};
Reparticao repartir(const Encargos& devido, engine::Money recebido);

}  // namespace dados
