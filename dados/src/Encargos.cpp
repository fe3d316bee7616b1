/*
 * Works out the late charges on an instalment, reads and writes the rates as text, and divides a
 * receipt among what is owed. Rates are whole hundredths of a percentage point throughout, so
 * 2,00% is 200, and percentualDoTexto and textoDoPercentual convert to and from that form. Fine
 * and interest are each rounded to the centavo as they are computed; repartir then works on those
 * rounded amounts.
 */
#include "dados/Encargos.h"

#include <algorithm>
#include <cstdio>

namespace dados {
namespace {

using engine::Money;
using namespace std::chrono;

constexpr std::int64_t kCentavo = Money::kScale / 100;

// numerador ÷ denominador to the centavo, half away from zero, in ten-thousandths. The
// product of an amount, a rate and the days would overflow 64 bits on the largest amounts.
Money centavos(__int128 numerador, __int128 denominador) {
  const bool negativo = numerador < 0;
  const __int128 n = negativo ? -numerador : numerador;
  const __int128 d = denominador * kCentavo;
  // Adds half a divisor before the truncating division: 1.2350 is 12350 over 100, (24700 + 100) /
  // 200 = 124 centavos. The sign is set aside first, so negatives round the same way.
  const __int128 c = (2 * n + d) / (2 * d);
  return Money::fromTenThousandths(static_cast<std::int64_t>((negativo ? -c : c) * kCentavo));
}

Money menos(Money a, Money b) {
  return Money::fromTenThousandths(a.tenThousandths() - b.tenThousandths());
}

}  // namespace

Money Encargos::aCobrar() const { return centavos(total().tenThousandths(), 1); }

Encargos encargosDoAtraso(Money valor, std::optional<year_month_day> vencimento,
                          year_month_day recebimento, const RegraDeEncargos& regra) {
  Encargos e;
  e.valor = valor;
  if (!vencimento || !vencimento->ok()) return e;
  const int n = static_cast<int>((sys_days{recebimento} - sys_days{*vencimento}).count());
  e.diasDeAtraso = std::max(n, 0);
  // Within the grace days nothing is charged, though the days late are already recorded. Past
  // them, interest runs over all n days since the due date, grace included.
  if (n <= regra.carencia) return e;
  // The rates are in hundredths of a point: a percentage is 10000 of them.
  e.multa = centavos(__int128{valor.tenThousandths()} * regra.multa, 10'000);
  // The monthly rate is spread over 30 days: 100.00 at 1,00% for 15 days is 1000000 * 100 * 15 /
  // 300000 = 5000, or 0.50.
  e.juros = centavos(__int128{valor.tenThousandths()} * regra.juros * n, 10'000 * 30);
  return e;
}

Encargos encargosDoAtraso(Money valor, std::optional<year_month_day> vencimento,
                          year_month_day recebimento, const RegraDeEncargos& regra,
                          std::span<const year_month_day> partesPagas) {
  Encargos e = encargosDoAtraso(valor, vencimento, recebimento, regra);
  if (!vencimento || !vencimento->ok() || e.diasDeAtraso <= regra.carencia) return e;
  std::optional<sys_days> ultima;
  for (const year_month_day& dia : partesPagas) {
    const auto n = (sys_days{dia} - sys_days{*vencimento}).count();
    // Only parts paid after the grace days count, and the latest of them wins. One paid within
    // grace leaves the full charges standing.
    if (dia.ok() && n > regra.carencia && (!ultima || sys_days{dia} > *ultima))
      ultima = sys_days{dia};
  }
  if (!ultima) return e;
  // Interest restarts at that last part and the fine is dropped: due on the 1st, part paid on the
  // 11th, received on the 21st gives 10 days. A part dated after the receipt gives 0.
  const int n = static_cast<int>(std::max<days::rep>((sys_days{recebimento} - *ultima).count(), 0));
  e.multa = Money{};
  e.juros = centavos(__int128{valor.tenThousandths()} * regra.juros * n, 10'000 * 30);
  return e;
}

std::optional<int> percentualDoTexto(std::string_view texto) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  const std::size_t virgula = texto.find_first_of(",.");
  const std::string_view inteiros = texto.substr(0, virgula);
  const std::string_view decimais =
      virgula == std::string_view::npos ? std::string_view{} : texto.substr(virgula + 1);
  const auto soDigitos = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Signs, "1," and ",5" are refused. Six whole digits at most keep the result, up to 99999999,
  // within an int.
  if (inteiros.empty() || inteiros.size() > 6 || decimais.size() > 2 || !soDigitos(inteiros) ||
      !soDigitos(decimais) || (virgula != std::string_view::npos && decimais.empty()))
    return std::nullopt;
  int valor = 0;
  for (char c : inteiros) valor = valor * 10 + (c - '0');
  valor *= 100;
  // A lone decimal is tenths: "1,5" gives 100 + 50 = 150, not 105.
  if (!decimais.empty()) valor += (decimais[0] - '0') * 10;
  if (decimais.size() == 2) valor += decimais[1] - '0';
  return valor;
}

std::string textoDoPercentual(int centesimos) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%d,%02d", centesimos / 100, centesimos % 100);
  return texto;
}

// Returns the message for the first limit broken, or an empty text when the rule is acceptable.
std::string problemaDaRegra(const RegraDeEncargos& regra) {
  if (regra.multa < 0 || regra.multa > kMultaMaxima)
    return "A multa por atraso vai de 0,00 a 2,00%: o Código de Defesa do Consumidor (art. 52, "
           "§ 1º) limita a multa de mora a 2% do valor da prestação.";
  if (regra.juros < 0 || regra.juros > kJurosMaximo)
    return "Os juros de mora vão de 0,00 a 1,00% ao mês: quem não é banco pode cobrar no "
           "máximo 1% ao mês (Código Civil, art. 406, e Lei de Usura, Decreto 22.626/1933).";
  if (regra.carencia < 0 || regra.carencia > kCarenciaMaxima)
    return "A carência vai de 0 a 30 dias após o vencimento.";
  return {};
}

// Pays the fine first, then interest, then the amount itself. With 100.00, a fine of 2.00 and
// interest of 0.50 owed, 50.00 leaves 47.50 for the amount and resta at 52.50. A negative receipt
// counts as zero, and resta leaves out unpaid charges.
Reparticao repartir(const Encargos& devido, Money recebido) {
  Reparticao r;
  Money resto = std::max(recebido, Money{});
  r.multa = std::min(resto, devido.multa);
  resto = menos(resto, r.multa);
  r.juros = std::min(resto, devido.juros);
  resto = menos(resto, r.juros);
  r.doValor = std::min(resto, devido.valor);
  r.resta = menos(devido.valor, r.doValor);
  return r;
}

}  // namespace dados
