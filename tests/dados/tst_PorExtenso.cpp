/*
 * Compares the Portuguese words dados::valorPorExtenso gives for an amount with a table that
 * covers the joining words, singular and plural, rounding to the centavo and the largest value an
 * int64 can carry.
 */
#include <gtest/gtest.h>

#include <limits>

#include "dados/PorExtenso.h"

namespace {

using engine::Money;

struct Caso {
  // One real is 10'000 and one centavo 100, so 12'345'600 is R$ 1.234,56.
  std::int64_t tenThousandths;
  const char* extenso;
};

// The million rows pin where "de" goes: "um milhão de reais", but "um milhão e mil reais". In the
// last row 9'950 rounds to 100 centavos, which must carry into "um real" and not read "cem
// centavos".
const Caso kCasos[] = {
    {100, "um centavo"},
    {5'000, "cinquenta centavos"},
    {10'000, "um real"},
    {10'100, "um real e um centavo"},
    {210'000, "vinte e um reais"},
    {1'000'000, "cem reais"},
    {1'010'000, "cento e um reais"},
    {1'150'000, "cento e quinze reais"},
    {10'000'000, "mil reais"},
    {10'010'000, "mil e um reais"},
    {12'000'000, "mil e duzentos reais"},
    {12'345'600, "mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
    {20'140'000, "dois mil e catorze reais"},
    {10'000'000'000, "um milhão de reais"},
    {15'000'000'000, "um milhão e quinhentos mil reais"},
    {10'010'000'000, "um milhão e mil reais"},
    {20'000'005'000, "dois milhões de reais e cinquenta centavos"},
    {10'000'000'000'000, "um bilhão de reais"},
    {9'000'000'000'000'000, "novecentos bilhões de reais"},
    // The largest the store holds.
    {std::numeric_limits<std::int64_t>::max(),
     "novecentos e vinte e dois trilhões trezentos e trinta e sete bilhões duzentos e três "
     "milhões seiscentos e oitenta e cinco mil quatrocentos e setenta e sete reais e cinquenta "
     "e oito centavos"},
    {0, "zero reais"},
    {49, "zero reais"},  // below half a centavo
    {50, "um centavo"},  // half a centavo rounds up
    {9'950, "um real"},
};

TEST(ValorPorExtenso, TabelaDeCasos) {
  for (const Caso& caso : kCasos)
    EXPECT_EQ(dados::valorPorExtenso(Money::fromTenThousandths(caso.tenThousandths)), caso.extenso)
        << caso.tenThousandths;
}

}  // namespace
