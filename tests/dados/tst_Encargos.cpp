/*
 * Checks the late charges on an instalment: a fine taken once and interest by the day, each
 * rounded to the centavo. Tables drive encargosDoAtraso through due dates, grace periods and
 * earlier part payments, and repartir then splits a received amount over the result. The last
 * tests cover the rule itself, from the percentage typed to the limits it must respect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dados/Encargos.h"

namespace {

using engine::Money;
using namespace std::chrono;

// With this due date, 20 March is ten days late and 30 March twenty.
constexpr year_month_day kVencimento{2026y, March, 10d};

// One real is 10'000 units and one centavo is 100, so 1'000'000 is R$ 100,00.
Money reais(std::int64_t tenThousandths) { return Money::fromTenThousandths(tenThousandths); }

struct Caso {
  const char* nome;
  std::int64_t valor;  // ten-thousandths
  int dias;            // received this many days after the due date
  dados::RegraDeEncargos regra;
  std::int64_t multa, juros;
};

// Fine, monthly interest and days of grace, with the rates in hundredths of a percent: 2,00%,
// 1,00% and no grace.
constexpr dados::RegraDeEncargos kTeto{200, 100, 0};

// Grace only delays the charges: on day 6 with 5 days of grace, interest covers all 6 days,
// 1'000'000 × 1% × 6 ÷ 30 = 2'000. In the last case amount × rate × days is 10^15 × 100 × 3'000 =
// 3 × 10^20, above the 64-bit limit of about 9.2 × 10^18.
const Caso kCasos[] = {
    {"o próprio dia", 1'000'000, 0, kTeto, 0, 0},
    {"antes do vencimento", 1'000'000, -5, kTeto, 0, 0},
    {"um dia", 1'000'000, 1, kTeto, 20'000, 300},  // 100 × 1% ÷ 30 = 0,0333
    {"dez dias", 1'000'000, 10, kTeto, 20'000, 3'300},
    {"no último dia da carência", 1'000'000, 5, {200, 100, 5}, 0, 0},
    {"um dia depois da carência", 1'000'000, 6, {200, 100, 5}, 20'000, 2'000},
    {"carência máxima", 1'000'000, 30, {200, 100, 30}, 0, 0},
    {"depois da carência máxima", 1'000'000, 31, {200, 100, 30}, 20'000, 10'300},
    {"quatro casas", 333'333, 10, kTeto, 6'700, 1'100},              // 0,666666 and 0,111111
    {"meio centavo sobe", 2'500, 1, {200, 0, 0}, 100, 0},            // 0,005
    {"meio centavo sobe (juros)", 150'000, 1, {0, 100, 0}, 0, 100},  // 0,005
    {"abaixo do meio desce", 2'499, 1, {200, 0, 0}, 0, 0},
    {"0%", 1'000'000, 40, {0, 0, 0}, 0, 0},
    {"só multa", 1'000'000, 40, {200, 0, 0}, 20'000, 0},
    {"só juros, um ano", 1'000'000, 365, {0, 100, 0}, 0, 121'700},       // 12,1666
    {"taxas com decimais", 1'234'500, 15, {150, 75, 0}, 18'500, 4'600},  // 1,85175; 0,462937
    // Amount × rate × days beyond 64 bits.
    {"cem bilhões, 3000 dias", 1'000'000'000'000'000, 3'000, kTeto, 20'000'000'000'000,
     1'000'000'000'000'000},
};

TEST(Encargos, TabelaDeCasos) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    // Adding days through sys_days crosses month ends correctly: 31 days after 10 March is 10
    // April.
    const year_month_day dia{sys_days{kVencimento} + days{c.dias}};
    const dados::Encargos e = dados::encargosDoAtraso(reais(c.valor), kVencimento, dia, c.regra);
    EXPECT_EQ(e.valor, reais(c.valor));
    // Early payment counts as 0 days, never negative. Days within the grace still count here,
    // although nothing is charged for them.
    EXPECT_EQ(e.diasDeAtraso, std::max(c.dias, 0));
    EXPECT_EQ(e.multa, reais(c.multa));
    EXPECT_EQ(e.juros, reais(c.juros));
    EXPECT_EQ(e.total(), reais(c.valor + c.multa + c.juros));
  }
}

TEST(Encargos, ExemploDeCemReais) {
  const dados::Encargos e =
      dados::encargosDoAtraso(reais(1'000'000), kVencimento, 2026y / March / 20d, kTeto);
  EXPECT_EQ(e.total().text(), "102.33");
  EXPECT_EQ(e.encargos().text(), "2.33");
  EXPECT_EQ(e.aCobrar().text(), "102.33");
  // An amount of 4 places is paid to the centavo, half away from zero.
  EXPECT_EQ(dados::encargosDoAtraso(reais(333'350), kVencimento, kVencimento, kTeto).aCobrar(),
            reais(333'400));
  // 333'349 is 49 units above a whole centavo, just under the half of 50, so it goes down.
  EXPECT_EQ(dados::encargosDoAtraso(reais(333'349), kVencimento, kVencimento, kTeto).aCobrar(),
            reais(333'300));
}

TEST(Encargos, SemDataDeVencimentoNaoHaEncargos) {
  const dados::Encargos e =
      dados::encargosDoAtraso(reais(1'000'000), std::nullopt, 2026y / March / 20d, kTeto);
  EXPECT_EQ(e.total(), reais(1'000'000));
  EXPECT_EQ(e.diasDeAtraso, 0);
}

TEST(Encargos, RecebimentoParcialPagaEncargosPrimeiro) {
  const dados::Encargos e =
      dados::encargosDoAtraso(reais(1'000'000), kVencimento, 2026y / March / 20d, kTeto);
  // The fine is covered first, then interest, then the amount. Of 21'000, the fine takes 20'000
  // and interest the last 1'000 of its 3'300. The rest open counts the amount alone, so it stays
  // at 1'000'000.
  struct {
    std::int64_t recebido, multa, juros, doValor, resta;
  } const casos[] = {
      {500'000, 20'000, 3'300, 476'700, 523'300},  // R$ 50,00: 2,33 + 47,67; 52,33 open
      {1'023'300, 20'000, 3'300, 1'000'000, 0},    // the whole total
      {10'000, 10'000, 0, 0, 1'000'000},           // less than the fine
      {21'000, 20'000, 1'000, 0, 1'000'000},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.recebido);
    const dados::Reparticao r = dados::repartir(e, reais(c.recebido));
    EXPECT_EQ(r.multa, reais(c.multa));
    EXPECT_EQ(r.juros, reais(c.juros));
    EXPECT_EQ(r.doValor, reais(c.doValor));
    EXPECT_EQ(r.resta, reais(c.resta));
  }
}

// The rest of an instalment paid in part on the days given (days after the due date), received
// 20 days after its due date: R$ 52,33.
TEST(Encargos, RestoDePartesPagas) {
  // A part paid after the grace drops the fine, and interest then runs from the latest such part,
  // whatever the order given. For {12, 10} that leaves 8 days: 523'300 × 1% × 8 ÷ 30 = 1'395,
  // rounded to 1'400. A part within the grace changes nothing, so interest covers all 20 days.
  struct {
    const char* nome;
    std::vector<int> partes;
    int carencia;
    std::int64_t multa, juros;
  } const casos[] = {
      {"sem partes", {}, 0, 10'500, 3'500},
      {"uma parte", {10}, 0, 0, 1'700},
      {"a última parte conta", {12, 10}, 0, 0, 1'400},
      {"parte no próprio dia", {20}, 0, 0, 0},
      {"parte na carência", {5}, 5, 10'500, 3'500},
      {"uma na carência, outra depois", {5, 8}, 5, 0, 2'100},
      {"parte depois do dia recebido", {25}, 0, 0, 0},
      {"resto na carência", {3}, 25, 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<year_month_day> dias;
    for (int n : c.partes) dias.push_back(year_month_day{sys_days{kVencimento} + days{n}});
    const dados::Encargos e = dados::encargosDoAtraso(
        reais(523'300), kVencimento, 2026y / March / 30d, {200, 100, c.carencia}, dias);
    // The delay is still measured from the due date, even when interest starts at a later part.
    EXPECT_EQ(e.diasDeAtraso, 20);
    EXPECT_EQ(e.multa, reais(c.multa));
    EXPECT_EQ(e.juros, reais(c.juros));
  }
}

// Comma and point both work, with at most two decimals and a digit on each side. Empty text gives
// no value rather than 0%.
TEST(Encargos, PercentualDigitado) {
  struct {
    const char* texto;
    std::optional<int> centesimos;
  } const casos[] = {
      {"2,00", 200},
      {"2", 200},
      {"1,5", 150},
      {"0.75", 75},
      {" 0 ", 0},
      {"", std::nullopt},
      {"2,", std::nullopt},
      {"2,005", std::nullopt},
      {"-1", std::nullopt},
      {"abc", std::nullopt},
      {"1,2,3", std::nullopt},
      {",5", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(dados::percentualDoTexto(c.texto), c.centesimos);
  }
  EXPECT_EQ(dados::textoDoPercentual(200), "2,00");
  EXPECT_EQ(dados::textoDoPercentual(5), "0,05");
}

// Each limit is tried at its edge and one step beyond: 200 and 201, 100 and 101, 30 and 31.
TEST(Encargos, LimitesDaRegra) {
  struct {
    dados::RegraDeEncargos regra;
    const char* trecho;  // "" when the rule can be kept
  } const casos[] = {
      {{0, 0, 0}, ""},
      {{200, 100, 30}, ""},
      {{201, 0, 0}, "art. 52"},
      {{0, 101, 0}, "1% ao mês"},
      {{0, 0, 31}, "0 a 30 dias"},
      {{-1, 0, 0}, "art. 52"},
      {{0, 0, -1}, "0 a 30 dias"},
  };
  for (const auto& c : casos) {
    const std::string problema = dados::problemaDaRegra(c.regra);
    SCOPED_TRACE(problema);
    // Searching for an empty fragment succeeds in any text, so an accepted rule needs this exact
    // comparison.
    if (*c.trecho == '\0')
      EXPECT_EQ(problema, "");
    else
      EXPECT_NE(problema.find(c.trecho), std::string::npos);
  }
}

}  // namespace
