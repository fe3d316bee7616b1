/*
 * Checks the conversions between engine values and the Brazilian text a window shows, in both
 * directions. Tables of cases feed most of the tests: ui::Format renders a value by a pattern, the
 * ler functions parse typed text, and valorDoTexto parses according to a field's kind.
 * textoDoValor is tested together with valorDoTexto, as a round trip. Refused text comes back as
 * an empty optional, which is not the same as a null Value: null is the accepted reading of a
 * blank field.
 */
#include <gtest/gtest.h>

#include <QString>

#include "ui/Formato.h"

namespace {

using engine::Day;
using engine::FieldKind;
using engine::Money;
using engine::Value;
using namespace std::chrono_literals;

// Money counts ten-thousandths of a real, so moeda(10000) is R$ 1,00 and moeda(12345678) is
// 1234.5678. The cases are written this way to give exact amounts without passing through a
// double.
Money moeda(std::int64_t tenThousandths) { return Money::fromTenThousandths(tenThousandths); }

// One row of the tables below. GoogleTest uses nome as the suffix of the test's name, so it must
// be unique within its suite and hold only ASCII letters, digits and underscores; accents belong
// in the other fields.
struct CasoDeFormato {
  const char* nome;
  Value valor;
  const char* formato;
  const char* esperado;
};

class Formatar : public testing::TestWithParam<CasoDeFormato> {};

TEST_P(Formatar, daOTextoBrasileiro) {
  const auto& caso = GetParam();
  const QString texto = ui::Format(caso.valor, QString::fromUtf8(caso.formato));
  EXPECT_EQ(texto.toStdString(), caso.esperado);
  // U+00A0 looks just like a space in a failure message. When it is what makes the text differ
  // from the expected one, this check names the cause.
  EXPECT_FALSE(texto.contains(QChar(0x00A0))) << "espaço não separável em " << caso.nome;
}

// Currency rounds to centavos with halves away from zero: 1234.5650 gives 1.234,57 and its
// negative gives -1.234,57. The sign is decided after rounding, so -0.0040 shows as R$ 0,00
// without a minus. Text that reads as a number is formatted, other text passes through unchanged,
// and null gives an empty string. The last two rows are the ends of the 64-bit range; the
// magnitude of the lowest does not fit in a signed 64-bit integer, so plain negation before
// formatting would overflow.
INSTANTIATE_TEST_SUITE_P(
    Money, Formatar,
    testing::Values(
        CasoDeFormato{"QuatroCasas", moeda(12345678), "Currency", "R$ 1.234,57"},
        CasoDeFormato{"MeioCentavoSobe", moeda(12345650), "Currency", "R$ 1.234,57"},
        CasoDeFormato{"RealComMeioCentavo", Value(1234.565), "Currency", "R$ 1.234,57"},
        CasoDeFormato{"MeioCentavoPequeno", Value(0.005), "Currency", "R$ 0,01"},
        CasoDeFormato{"Zero", moeda(0), "Currency", "R$ 0,00"},
        CasoDeFormato{"Negativo", moeda(-10000), "Currency", "-R$ 1,00"},
        CasoDeFormato{"NegativoMeioCentavo", moeda(-12345650), "Currency", "-R$ 1.234,57"},
        CasoDeFormato{"NegativoQueArredondaAZero", moeda(-40), "Currency", "R$ 0,00"},
        CasoDeFormato{"Milhoes", Value(1000000), "Currency", "R$ 1.000.000,00"},
        CasoDeFormato{"MenosDeMil", moeda(9995000), "Currency", "R$ 999,50"},
        CasoDeFormato{"TextoBrasileiro", Value("1.234,56"), "Currency", "R$ 1.234,56"},
        CasoDeFormato{"TextoJaFormatado", Value("R$ 1.234,57"), "Currency", "R$ 1.234,57"},
        CasoDeFormato{"TextoNegativoFormatado", Value("-R$ 1,00"), "Currency", "-R$ 1,00"},
        CasoDeFormato{"TextoQueNaoENumero", Value("abc"), "Currency", "abc"},
        CasoDeFormato{"Nulo", Value(), "Currency", ""},
        CasoDeFormato{"MaiorValor", moeda(std::numeric_limits<std::int64_t>::max()), "Currency",
                      "R$ 922.337.203.685.477,58"},
        CasoDeFormato{"MenorValor", moeda(std::numeric_limits<std::int64_t>::min()), "Currency",
                      "-R$ 922.337.203.685.477,58"}),
    [](const auto& info) { return std::string(info.param.nome); });

// In these patterns mm is the month, and the text 7/3/2025 is read day first, giving 07 for dd.
// The pattern 00 rounds to a whole number, halves away from zero, and pads to at least two digits
// without cutting longer ones. The minus is not counted as a digit, so -3 gives -03. For money,
// 25000 is 2.5 and gives 03, while 24999 is 2.4999 and gives 02.
INSTANTIATE_TEST_SUITE_P(
    DatasENumeros, Formatar,
    testing::Values(
        CasoDeFormato{"Dia", Value(Day{2025y, std::chrono::March, 7d}), "dd", "07"},
        CasoDeFormato{"Mes", Value(Day{2025y, std::chrono::March, 7d}), "mm", "03"},
        CasoDeFormato{"AnoCurto", Value(Day{2005y, std::chrono::March, 7d}), "yy", "05"},
        CasoDeFormato{"Ano", Value(Day{2025y, std::chrono::March, 7d}), "yyyy", "2025"},
        CasoDeFormato{"DataCompleta", Value(Day{2025y, std::chrono::March, 7d}), "dd/mm/yyyy",
                      "07/03/2025"},
        CasoDeFormato{"DiaDeTextoBrasileiro", Value("7/3/2025"), "dd", "07"},
        CasoDeFormato{"DoisDigitos", Value(5), "00", "05"},
        CasoDeFormato{"JaComDois", Value(12), "00", "12"},
        CasoDeFormato{"MaisQueDois", Value(123), "00", "123"},
        CasoDeFormato{"NegativoComZeros", Value(-3), "00", "-03"},
        CasoDeFormato{"RealArredondaParaLonge", Value(2.5), "00", "03"},
        CasoDeFormato{"TextoNumero", Value("7"), "00", "07"},
        CasoDeFormato{"MoedaMeioSobe", Value(moeda(25000)), "00", "03"},
        CasoDeFormato{"MoedaNegativaMeio", Value(moeda(-25000)), "00", "-03"},
        CasoDeFormato{"MoedaAbaixoDoMeio", Value(moeda(24999)), "00", "02"},
        CasoDeFormato{"MenorMoeda", Value(moeda(std::numeric_limits<std::int64_t>::min())), "00",
                      "-922337203685478"}),
    [](const auto& info) { return std::string(info.param.nome); });

class FormatarDuasVezes : public testing::TestWithParam<Value> {};

// Formatting must be stable on its own output, since a shown text can be formatted again. For
// 99.999 the first pass gives R$ 100,00; the second gets that as text and has to read the symbol,
// the grouping and the comma back to the same amount.
TEST_P(FormatarDuasVezes, daOMesmoTexto) {
  const QString uma = ui::Format(GetParam(), u"Currency");
  const QString duas = ui::Format(Value(uma.toStdString()), u"Currency");
  EXPECT_EQ(duas.toStdString(), uma.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Moedas, FormatarDuasVezes,
                         testing::Values(Value(moeda(12345678)), Value(moeda(-10000)),
                                         Value(moeda(0)), Value(99.999), Value(1000000000),
                                         Value(moeda(-9999999999))));

struct CasoDeLeitura {
  const char* nome;
  std::string texto;
  // Empty when the text must be refused.
  std::optional<double> esperado;
};

class LerNumero : public testing::TestWithParam<CasoDeLeitura> {};

TEST_P(LerNumero, aceitaSoAFormaBrasileira) {
  const auto& caso = GetParam();
  const auto lido = ui::lerNumero(QString::fromStdString(caso.texto));
  // ASSERT ends the test when only one side has a value, so both dereferences below find one.
  ASSERT_EQ(lido.has_value(), caso.esperado.has_value()) << caso.texto;
  if (lido) {
    EXPECT_DOUBLE_EQ(*lido, *caso.esperado);
  }
}

// A dot only groups thousands and a comma only starts the decimals. So 1.000.000 is a million,
// while 1.5 and 1.2.3 are refused because their groups lack three digits, instead of being guessed
// at as decimals. The 400 nines are beyond the range of a double and must be refused, not read as
// infinity.
INSTANTIATE_TEST_SUITE_P(
    Casos, LerNumero,
    testing::Values(
        CasoDeLeitura{"Agrupado", "1.234,56", 1234.56},
        CasoDeLeitura{"SemAgrupar", "1234,56", 1234.56}, CasoDeLeitura{"Inteiro", "33", 33},
        CasoDeLeitura{"Negativo", "-2", -2}, CasoDeLeitura{"ComMoeda", "R$ 10,00", 10},
        CasoDeLeitura{"MoedaNegativa", "-R$ 1,00", -1}, CasoDeLeitura{"Espacos", "  5,5 ", 5.5},
        CasoDeLeitura{"SoDecimais", ",5", 0.5}, CasoDeLeitura{"Milhoes", "1.000.000", 1e6},
        CasoDeLeitura{"FormaInglesa", "1,234.56", std::nullopt},
        CasoDeLeitura{"GruposErrados", "1.2.3", std::nullopt},
        CasoDeLeitura{"PontoDecimal", "1.5", std::nullopt},
        CasoDeLeitura{"Expoente", "1e400", std::nullopt},
        CasoDeLeitura{"Gigante", std::string(400, '9'), std::nullopt},
        CasoDeLeitura{"Vazio", "", std::nullopt}, CasoDeLeitura{"SoEspacos", "   ", std::nullopt},
        CasoDeLeitura{"Letras", "abc", std::nullopt},
        CasoDeLeitura{"LetraNoFim", "12a", std::nullopt},
        CasoDeLeitura{"VirgulaSemDecimais", "1,", std::nullopt},
        CasoDeLeitura{"DoisSinais", "--1", std::nullopt},
        CasoDeLeitura{"SoOSimbolo", "R$", std::nullopt},
        CasoDeLeitura{"EspacoNoMeio", "1 234", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nome); });

// The fifth decimal place rounds half away from zero: 0,00005 becomes one ten-thousandth, -0,00005
// becomes minus one, and 0,00004 becomes zero.
TEST(LerMoeda, guardaQuatroCasasExatasEArredondaAQuinta) {
  EXPECT_EQ(ui::lerMoeda(u"R$ 10,00"), moeda(100000));
  EXPECT_EQ(ui::lerMoeda(u"100,5"), moeda(1005000));
  EXPECT_EQ(ui::lerMoeda(u"33,3333"), moeda(333333));
  EXPECT_EQ(ui::lerMoeda(u"0,00005"), moeda(1));
  EXPECT_EQ(ui::lerMoeda(u"-0,00005"), moeda(-1));
  EXPECT_EQ(ui::lerMoeda(u"0,00004"), moeda(0));
  // This amount needs 19 significant digits, more than a double holds, so a reading that went
  // through a double would miss the last ones.
  EXPECT_EQ(ui::lerMoeda(u"922.337.203.685.476,9999"), moeda(9223372036854769999));
  // In ten-thousandths this is about 1e21, past the 64-bit limit of about 9.2e18; it must be
  // refused rather than wrap around.
  EXPECT_EQ(ui::lerMoeda(u"99999999999999999"), std::nullopt);
  EXPECT_EQ(ui::lerMoeda(u"1,234.56"), std::nullopt);
}

TEST(LerInteiro, aceitaSoInteirosQueCabem) {
  EXPECT_EQ(ui::lerInteiro(u"12"), 12);
  EXPECT_EQ(ui::lerInteiro(u" -7 "), -7);
  EXPECT_EQ(ui::lerInteiro(u"+3"), 3);
  EXPECT_EQ(ui::lerInteiro(u"1.234"), 1234);
  // Both ends of the range must be read exactly. The highest has no exact double, and the lowest
  // cannot be read as a positive number and then negated, because its magnitude is one more than
  // the highest.
  EXPECT_EQ(ui::lerInteiro(u"9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(ui::lerInteiro(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  // The first text is one past the highest value. A comma is refused even when the fraction is
  // zero, as in 1,0, and so is the currency symbol, which lerNumero and lerMoeda accept.
  for (const char16_t* recusado :
       {u"9223372036854775808", u"1,5", u"1,0", u"1.5", u"", u"R$ 1", u"abc", u"12 3", u"0x10"})
    EXPECT_EQ(ui::lerInteiro(recusado), std::nullopt) << QString::fromUtf16(recusado).toStdString();
}

// The order is day, month, year, with one or two digits for day and month and outer spaces
// ignored.
TEST(LerData, aceitaSoDiasQueExistem) {
  EXPECT_EQ(ui::lerData(u"07/03/2025"), (Day{2025y, std::chrono::March, 7d}));
  EXPECT_EQ(ui::lerData(u"7/3/2025"), (Day{2025y, std::chrono::March, 7d}));
  EXPECT_EQ(ui::lerData(u" 29/02/2024 "), (Day{2024y, std::chrono::February, 29d}));
  // 29/02 is refused here because 2025 is not a leap year, while the same day of 2024 is accepted
  // above. The year needs four digits, so 07/03/25 is not guessed to be 2025, and year 0000 is
  // refused too.
  for (const char16_t* recusado :
       {u"31/02/2025", u"29/02/2025", u"2025-03-07", u"07/03/25", u"00/01/2025", u"32/01/2025",
        u"07/13/2025", u"07/00/2025", u"", u"a/b/c", u"07/03/2025/1", u"1/1/0000"})
    EXPECT_EQ(ui::lerData(recusado), std::nullopt) << QString::fromUtf16(recusado).toStdString();
}

struct CasoDeCampo {
  const char* nome;
  const char* texto;
  FieldKind tipo;
  // Three outcomes are kept apart: an empty optional for refused text, a null Value for a blank
  // field, and a Value that holds something.
  std::optional<Value> esperado;
};

class ValorDoTexto : public testing::TestWithParam<CasoDeCampo> {};

TEST_P(ValorDoTexto, segueOTipoDoCampo) {
  const auto& caso = GetParam();
  EXPECT_EQ(ui::valorDoTexto(QString::fromUtf8(caso.texto), caso.tipo), caso.esperado);
}

// Blank text is null whatever its length, but a text field with any other content keeps its outer
// spaces. Currency is read to four places as Money, so 33,3333 stays 333333 ten-thousandths, and
// the formatted R$ 1.234,57 gives 12345700: what formatting rounded away does not come back.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorDoTexto,
    testing::Values(CasoDeCampo{"VazioENulo", "", FieldKind::Text, Value()},
                    CasoDeCampo{"EspacosSaoNulo", "   ", FieldKind::Integer, Value()},
                    CasoDeCampo{"TextoComoDigitado", " Zé ", FieldKind::Text, Value(" Zé ")},
                    CasoDeCampo{"Inteiro", "12", FieldKind::Integer, Value(12)},
                    CasoDeCampo{"InteiroRecusaFracao", "1,5", FieldKind::Integer, std::nullopt},
                    CasoDeCampo{"Real", "1,5", FieldKind::Real, Value(1.5)},
                    CasoDeCampo{"Moeda", "33,3333", FieldKind::Currency, Value(moeda(333333))},
                    CasoDeCampo{"MoedaFormatada", "R$ 1.234,57", FieldKind::Currency,
                                Value(moeda(12345700))},
                    CasoDeCampo{"MoedaRecusaLetras", "x", FieldKind::Currency, std::nullopt},
                    CasoDeCampo{"Data", "07/03/2025", FieldKind::Date,
                                Value(Day{2025y, std::chrono::March, 7d})},
                    CasoDeCampo{"DataInexistente", "31/02/2025", FieldKind::Date, std::nullopt},
                    CasoDeCampo{"Sim", "Sim", FieldKind::Boolean, Value(true)},
                    CasoDeCampo{"Nao", "não", FieldKind::Boolean, Value(false)},
                    CasoDeCampo{"SimNaoRecusado", "talvez", FieldKind::Boolean, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoDeExibicao {
  const char* nome;
  Value valor;
  const char* esperado;
  // The kind used to read the text back. The text alone does not tell it: 100 could be an amount,
  // a whole number or plain text.
  FieldKind tipo;
};

class TextoDoValor : public testing::TestWithParam<CasoDeExibicao> {};

// What a bound control shows is read back into the same value, so moving off a row whose
// text nobody touched can never change it.
TEST_P(TextoDoValor, mostraEVoltaAoMesmoValor) {
  const auto& caso = GetParam();
  // Unlike Format with Currency, this shows every decimal place the value has, with no symbol and
  // no grouping. Rounding 33.3333 to 33,33 here would read back as 33.3300 and change the row.
  const QString texto = ui::textoDoValor(caso.valor);
  EXPECT_EQ(texto.toStdString(), caso.esperado);
  EXPECT_EQ(ui::valorDoTexto(texto, caso.tipo), caso.valor);
}

// Trailing zeros are dropped, so 100.5000 shows as 100,5 and 100.0000 as 100. They carry no value,
// and the reading back still gives the same Money.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoDoValor,
    testing::Values(
        CasoDeExibicao{"MoedaQuatroCasas", Value(moeda(333333)), "33,3333", FieldKind::Currency},
        CasoDeExibicao{"MoedaUmaCasa", Value(moeda(1005000)), "100,5", FieldKind::Currency},
        CasoDeExibicao{"MoedaInteira", Value(moeda(1000000)), "100", FieldKind::Currency},
        CasoDeExibicao{"MoedaNegativa", Value(moeda(-5000)), "-0,5", FieldKind::Currency},
        CasoDeExibicao{"RealSemAgrupar", Value(1234.5), "1234,5", FieldKind::Real},
        CasoDeExibicao{"RealCurto", Value(0.1), "0,1", FieldKind::Real},
        CasoDeExibicao{"Inteiro", Value(std::int64_t{12345}), "12345", FieldKind::Integer},
        CasoDeExibicao{"Data", Value(Day{2025y, std::chrono::March, 7d}), "07/03/2025",
                       FieldKind::Date},
        CasoDeExibicao{"Sim", Value(true), "Sim", FieldKind::Boolean},
        CasoDeExibicao{"Nao", Value(false), "Não", FieldKind::Boolean},
        CasoDeExibicao{"Texto", Value("O'Brien"), "O'Brien", FieldKind::Text},
        CasoDeExibicao{"Nulo", Value(), "", FieldKind::Text}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Conversao, diaEQDateIdaEVolta) {
  const Day dia{2024y, std::chrono::February, 29d};
  EXPECT_EQ(ui::paraQDate(dia), QDate(2024, 2, 29));
  EXPECT_EQ(ui::paraDia(QDate(2024, 2, 29)), dia);
}

}  // namespace
