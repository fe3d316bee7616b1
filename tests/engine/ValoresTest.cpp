/*
 * Checks the conversions between plain values and exact types: doubles and text to money, loose
 * input to dates, booleans and integers, and each of these back to text. Money is compared as a
 * whole count of ten-thousandths, so the expected results are exact integers even where the input
 * is a binary fraction. A reader that cannot convert its input yields no value instead of a nearby
 * guess, and the refusals are tested beside the accepted forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Money.h"
#include "engine/Value.h"

using engine::Day;
using engine::Money;
using engine::Value;
using namespace std::chrono;

namespace {

struct CasoDeReais {
  const char* nome;
  double reais;
  // Empty when the double has to be refused.
  std::optional<std::int64_t> tenThousandths;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; a failure then shows the case name instead of raw bytes.
void PrintTo(const CasoDeReais& c, std::ostream* os) { *os << c.nome; }

class MoedaDeReais : public ::testing::TestWithParam<CasoDeReais> {};

TEST_P(MoedaDeReais, arredondaA4CasasLongeDoZero) {
  const auto m = Money::fromReais(GetParam().reais);
  // Stops here on a mismatch, so both sides hold a value when they are dereferenced below.
  ASSERT_EQ(m.has_value(), GetParam().tenThousandths.has_value());
  if (m) {
    EXPECT_EQ(m->tenThousandths(), *GetParam().tenThousandths);
  }
}

// 1e15 reais would be 1e19 ten-thousandths, above the int64 limit of about 9.22e18. The case names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, MoedaDeReais,
    ::testing::Values(CasoDeReais{"cem_e_meio", 100.5, 1'005'000},
                      CasoDeReais{"um_terco_de_cem", 100.0 / 3, 333'333},
                      CasoDeReais{"dois_tercos_de_cem", 200.0 / 3, 666'667},
                      // 1.00005 * 10000 is 10000.4999... in binary: the decimal must win
                      CasoDeReais{"meio_na_quinta_casa", 1.00005, 10'001},
                      CasoDeReais{"meio_negativo", -1.00005, -10'001},
                      CasoDeReais{"abaixo_do_meio", 0.00004, 0},
                      // sums as a store adds them: a binary tail well clear of the half
                      CasoDeReais{"soma_de_centavos", 0.1 + 0.2, 3'000},
                      CasoDeReais{"soma_negativa", -(0.1 + 0.2), -3'000},
                      CasoDeReais{"meio_perto_de_um_bilhao", 999'999'999.00005, 9'999'999'990'001},
                      CasoDeReais{"zero_negativo", -0.0, 0},
                      CasoDeReais{"grande", 123'456'789'012.3456, 1'234'567'890'123'456},
                      CasoDeReais{"infinito", std::numeric_limits<double>::infinity(), {}},
                      CasoDeReais{"nan", std::nan(""), {}}, CasoDeReais{"fora_do_int64", 1e15, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(MoedaTexto, decimalComPontoSemZerosAMais) {
  // The int64 minimum has no positive counterpart, so text made by negating the count first would
  // overflow there.
  const std::pair<std::int64_t, const char*> casos[] = {
      {333'333, "33.3333"},
      {-5'000, "-0.5"},
      {1'000'000, "100"},
      {0, "0"},
      {1, "0.0001"},
      {1'005'000, "100.5"},
      {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"}};
  for (const auto& [v, texto] : casos) {
    EXPECT_EQ(Money::fromTenThousandths(v).text(), texto) << v;
  }
}

TEST(ValueLeitores, aceitamAsFormasSimplesDeOutrasFerramentas) {
  const Day dia = year{2024} / 12 / 10;
  EXPECT_EQ(Value("2024-12-10").toDate(), dia);
  EXPECT_EQ(Value("2024-12-10 00:00:00").toDate(), dia);
  EXPECT_EQ(Value(dia).toDate(), dia);
  EXPECT_FALSE(Value("2023-02-29").toDate());
  EXPECT_FALSE(Value("10/12/2024").toDate());
  // A number is not taken for a date, even when its digits read like one.
  EXPECT_FALSE(Value(20241210).toDate());

  EXPECT_EQ(Value(100.5).toMoney(), Money::fromTenThousandths(1'005'000));
  EXPECT_EQ(Value(7).toMoney(), Money::fromTenThousandths(70'000));
  // 333333.5 ten-thousandths: the half goes away from zero, as it does for doubles.
  EXPECT_EQ(Value("33.33335").toMoney(), Money::fromTenThousandths(333'334));
  EXPECT_FALSE(Value("1.2.3").toMoney());
  EXPECT_FALSE(Value("1e400").toMoney());
  // Fits as an integer, but not once multiplied by 10000.
  EXPECT_FALSE(Value(std::numeric_limits<std::int64_t>::max()).toMoney());

  EXPECT_EQ(Value(0).toBool(), false);
  EXPECT_EQ(Value(1).toBool(), true);
  EXPECT_EQ(Value(-1).toBool(), true);
  EXPECT_EQ(Value("False").toBool(), false);
  EXPECT_FALSE(Value("talvez").toBool());

  EXPECT_EQ(Value(" 12 ").toInt(), 12);
  EXPECT_EQ(Value(12.0).toInt(), 12);
  // A fraction is refused, not cut to 12; the next text is one above the int64 maximum.
  EXPECT_FALSE(Value(12.5).toInt());
  EXPECT_FALSE(Value("9223372036854775808").toInt());
  EXPECT_FALSE(Value("12abc").toInt());
  EXPECT_FALSE(Value().toInt());
}

TEST(ValueTexto, semLocale) {
  EXPECT_EQ(Value().toText(), "");
  EXPECT_EQ(Value(12).toText(), "12");
  EXPECT_EQ(Value(33.3333).toText(), "33.3333");
  EXPECT_EQ(Value(0.1).toText(), "0.1");
  EXPECT_EQ(Value(Money::fromTenThousandths(333'333)).toText(), "33.3333");
  EXPECT_EQ(Value(Day{year{2024} / 1 / 5}).toText(), "2024-01-05");
  EXPECT_EQ(Value(true).toText(), "1");
  EXPECT_EQ(Value(false).toText(), "0");
}

}  // namespace
