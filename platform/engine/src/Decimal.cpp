/*
 * Reads and writes numbers as text without consulting the locale: money as an integer count of
 * ten-thousandths, plus long long and double. Money has one strict reader, moedaDeDecimal;
 * moedaGuardada tries it first, then rewrites Brazilian text as a plain decimal and calls it
 * again, so range checks and rounding live in one place. Text that cannot be read gives nullopt,
 * and the views returned here own no memory.
 */
#include "Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine::detalhe {
namespace {

bool ehDigito(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view semBrancos(std::string_view texto) {
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!texto.empty() && branco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && branco(texto.back())) texto.remove_suffix(1);
  return texto;
}

// Builds the magnitude in unsigned arithmetic and applies the sign last. "2.71828" becomes 20000 +
// 7000 + 100 + 80 + 2 = 27182, and the fifth decimal, 8, lifts it to 27183.
std::optional<Money> moedaDeDecimal(std::string_view texto) {
  texto = semBrancos(texto);
  bool negativo = false;
  if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) {
    negativo = texto.front() == '-';
    texto.remove_prefix(1);
  }
  const std::size_t ponto = texto.find('.');
  const std::string_view inteira = texto.substr(0, ponto);
  const std::string_view fracao =
      ponto == std::string_view::npos ? std::string_view{} : texto.substr(ponto + 1);
  // One side of the dot is enough, so "5." and ".5" pass, while a lone "." or a lone sign does
  // not.
  if (inteira.empty() && fracao.empty()) return std::nullopt;

  constexpr std::uint64_t kLimite =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  std::uint64_t v = 0;
  for (char c : inteira) {
    if (!ehDigito(c)) return std::nullopt;
    // Tested before multiplying, because above this bound v * 10 + 9 could exceed the int64
    // maximum.
    if (v > (kLimite - 9) / 10) return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (v > kLimite / Money::kScale) return std::nullopt;
  v *= Money::kScale;

  std::uint64_t escala = Money::kScale / 10;
  bool arredondaParaCima = false;
  for (std::size_t i = 0; i < fracao.size(); ++i) {
    const char c = fracao[i];
    if (!ehDigito(c)) return std::nullopt;
    if (i < 4) {
      v += static_cast<std::uint64_t>(c - '0') * escala;
      escala /= 10;
    } else if (i == 4) {
      // Only the fifth decimal decides the rounding; later ones change nothing but must still be
      // digits.
      arredondaParaCima = c >= '5';
    }
  }
  if (arredondaParaCima) ++v;
  // The fraction and the rounding can push a value that passed the earlier check over the int64
  // maximum, so the range is checked again before the cast.
  if (v > kLimite) return std::nullopt;
  const auto sinalizado = static_cast<std::int64_t>(v);
  return Money::fromTenThousandths(negativo ? -sinalizado : sinalizado);
}

std::optional<Money> moedaGuardada(std::string_view texto) {
  texto = semBrancos(texto);
  if (auto exato = moedaDeDecimal(texto)) return exato;
  std::string_view resto = texto;
  bool negativo = false;
  if (!resto.empty() && (resto.front() == '-' || resto.front() == '+')) {
    negativo = resto.front() == '-';
    resto.remove_prefix(1);
  }
  if (resto.substr(0, 2) == "R$") resto = semBrancos(resto.substr(2));
  const std::size_t virgula = resto.find(',');
  // Without a comma, only a removed sign or "R$" lets the text go on. Dots then group thousands:
  // "R$ 1.234" is 1234 reais, while a bare "1.234" already returned above as 1.234.
  if (virgula == std::string_view::npos && resto.size() == texto.size()) return std::nullopt;
  const std::string_view inteira = resto.substr(0, virgula);
  const std::string_view fracao =
      virgula == std::string_view::npos ? std::string_view{} : resto.substr(virgula + 1);
  if (inteira.empty() || fracao.find_first_of(",.") != std::string_view::npos) return std::nullopt;
  // Dots group thousands: 1 to 3 digits first, then groups of exactly 3.
  std::string decimal(negativo ? "-" : "");
  std::size_t grupo = 0;
  bool agrupado = false;
  for (std::size_t i = 0; i < inteira.size(); ++i) {
    const char c = inteira[i];
    if (c == '.') {
      // Judges the group that this dot closes. "1.234.567,8" passes; "1234.567,8" fails because
      // its first group has four digits.
      if (grupo == 0 || grupo > 3 || (agrupado && grupo != 3)) return std::nullopt;
      agrupado = true;
      grupo = 0;
      continue;
    }
    if (!ehDigito(c)) return std::nullopt;
    decimal += c;
    ++grupo;
  }
  if (agrupado && grupo != 3) return std::nullopt;
  if (virgula != std::string_view::npos) decimal.append(".").append(fracao);
  // moedaDeDecimal accepts "12.", so a comma with nothing after it must be refused here.
  if (virgula != std::string_view::npos && fracao.empty()) return std::nullopt;
  return moedaDeDecimal(decimal);
}

// The result points into `buffer`, which must outlive it; an empty view means the conversion
// failed.
std::string_view textoDeDouble(double v, char (&buffer)[512]) {
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  if (r.ec != std::errc{}) return {};
  return std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer));
}

std::optional<long long> inteiroDeTexto(std::string_view texto) {
  texto = semBrancos(texto);
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  long long v = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  // from_chars stops quietly at the first character it cannot use, so "12x" is caught only by
  // comparing the end pointer.
  if (texto.empty() || r.ec != std::errc{} || r.ptr != texto.data() + texto.size()) {
    return std::nullopt;
  }
  return v;
}

std::optional<double> doubleDeTexto(std::string_view texto) {
  texto = semBrancos(texto);
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  // from_chars also reads "inf" and "nan", which the finiteness test turns away.
  if (texto.empty() || r.ec != std::errc{} || r.ptr != texto.data() + texto.size() ||
      !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

}  // namespace engine::detalhe
