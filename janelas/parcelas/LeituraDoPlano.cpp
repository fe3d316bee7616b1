/*
 * Turns the two typed texts into a plan, or into the first error found together with the box to
 * correct. Both texts must read as finite numbers; then the count is checked, then the range of
 * the total, and only then is the amount of each instalment worked out. Later steps rely on the
 * earlier checks, so the order matters.
 */
#include "LeituraDoPlano.h"

#include <cmath>
#include <optional>

#include "ui/Formato.h"

namespace janelas {
namespace {

using Campo = ErroDoPlano::Campo;

// The file keeps amounts as double-precision reais, exact to the fourth place only below
// 2^53 ten-thousandths (about R$ 900 bilhões); nothing larger is written.
constexpr double kMaiorTotal = 900'000'000'000.0;

// Infinity and NaN are refused here because a NaN total would answer false to each range
// comparison in lerPlano.
std::optional<double> lerNumeroFinito(const QString& texto) {
  const std::optional<double> numero = ui::lerNumero(texto);
  if (!numero || !std::isfinite(*numero)) return std::nullopt;
  return numero;
}

ErroDoPlano erro(Campo campo, const QString& mensagem) { return ErroDoPlano{campo, mensagem}; }

}  // namespace

std::variant<Plano, ErroDoPlano> lerPlano(const QString& valorTotal, const QString& prestacoes,
                                          int maximoDePrestacoes) {
  const std::optional<double> total = lerNumeroFinito(valorTotal);
  if (!total)
    return erro(Campo::ValorTotal,
                QStringLiteral("O campo \"Valor Total\" deve conter um número, como 1.234,56."));
  const std::optional<double> quantidade = lerNumeroFinito(prestacoes);
  if (!quantidade)
    return erro(Campo::Prestacoes,
                QStringLiteral("O campo \"No. Prestações\" deve conter um número, como 12."));
  if (*quantidade != std::floor(*quantidade))
    return erro(Campo::Prestacoes,
                QStringLiteral("O campo \"No. Prestações\" deve conter um número inteiro de "
                               "parcelas."));
  if (*quantidade < 0)
    return erro(Campo::Prestacoes,
                QStringLiteral("O campo \"No. Prestações\" não pode ser negativo."));
  if (*quantidade > maximoDePrestacoes)
    return erro(Campo::Prestacoes,
                QStringLiteral("O campo \"No. Prestações\" aceita no máximo %1 parcelas.")
                    .arg(maximoDePrestacoes));
  if (*total < 0)
    return erro(Campo::ValorTotal,
                QStringLiteral("O campo \"Valor Total\" não pode ser negativo."));

  if (*total > kMaiorTotal)
    return erro(Campo::ValorTotal,
                QStringLiteral("O campo \"Valor Total\" aceita no máximo %1.")
                    .arg(ui::formatarMoeda(*engine::Money::fromReais(kMaiorTotal))));

  // By now the count is whole and between 0 and maximoDePrestacoes, so the cast loses nothing.
  const int n = static_cast<int>(*quantidade);
  // Returning before the zero-total check lets a count of 0 go with a total of 0 as well.
  if (n == 0) return Plano{};
  // Instalments of nothing would leave the client owing R$ 0,00 and shown as a debtor.
  if (*total == 0)
    return erro(Campo::ValorTotal,
                QStringLiteral("O campo \"Valor Total\" deve ser maior que zero."));
  // A total of 100,00 in 3 gives 33,3333 each, 99,9999 in all; 0,0001 in 12 comes to less than one
  // ten-thousandth and is refused.
  const std::optional<engine::Money> valor = engine::Money::fromReais(*total / n);
  if (!valor || valor->tenThousandths() <= 0)
    return erro(Campo::ValorTotal,
                QStringLiteral("O campo \"Valor Total\" é pequeno demais: cada parcela ficaria "
                               "com menos de R$ 0,0001."));
  return Plano{n, *valor};
}

}  // namespace janelas
