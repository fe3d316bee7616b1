#include <cmath>

#include "Decimal.h"
#include "engine/Money.h"

namespace engine {

std::optional<Money> Money::fromReais(double reais) {
  // Beyond this the int64 of ten-thousandths overflows; checked before printing the number.
  if (!std::isfinite(reais) || std::fabs(reais) > 9.3e14) return std::nullopt;
  // Below a billion the product is within 0.002 of the shortest text times 10000, so one
  // well clear of a half rounds as that text does, without printing it.
  if (std::fabs(reais) < 1e9) {
    const double produto = reais * kScale;
    const double inteiro = std::nearbyint(produto);
    if (std::fabs(produto - inteiro) < 0.4)
      return fromTenThousandths(static_cast<std::int64_t>(inteiro));
  }
  // Rounding the shortest decimal text rather than reais * 10000: the product of a binary
  // double drifts (1.00005 * 10000 is 10000.4999...) and would round the wrong way.
  char buffer[512];
  const std::string_view texto = detalhe::textoDeDouble(reais, buffer);
  if (texto.empty()) return std::nullopt;
  return detalhe::moedaDeDecimal(texto);
}

std::string Money::text() const {
  const bool negativo = v_ < 0;
  // Through unsigned so that the most negative value has a magnitude too.
  const std::uint64_t magnitude =
      negativo ? ~static_cast<std::uint64_t>(v_) + 1 : static_cast<std::uint64_t>(v_);
  std::string s = negativo ? "-" : "";
  s += std::to_string(magnitude / kScale);
  std::uint64_t fracao = magnitude % kScale;
  if (fracao != 0) {
    std::string digitos = std::to_string(fracao);
    digitos.insert(0, 4 - digitos.size(), '0');
    while (digitos.back() == '0') digitos.pop_back();
    s += '.';
    s += digitos;
  }
  return s;
}

}  // namespace engine
