/*
 * Checks CSV output at two levels. Tables of cases compare single fields, amounts and dates with
 * their exact text, then a whole file is written through the safe writer and parsed back with
 * lerCsv. The parser undoes quoting but not the apostrophe put before formulas, so that mark is
 * still there in the values read back.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "Fixture.h"
#include "LeitorCsv.h"
#include "dados/Csv.h"
#include "dados/GravacaoSegura.h"

using namespace std::chrono;
using engine::Money;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

struct CasoDeCampo {
  std::string texto, esperado;
};

TEST(Csv, CampoEntreAspasSoQuandoPrecisaESemFormula) {
  // The apostrophe goes in before the quoting, so it lands inside the quotes in the HYPERLINK
  // case. Only a leading sign counts: "a=b" passes unchanged.
  const CasoDeCampo casos[] = {
      {"Ana Souza", "Ana Souza"},
      {"", ""},
      {"São João d'Aléssio", "São João d'Aléssio"},
      {"Silva; Filhos", "\"Silva; Filhos\""},
      {"O \"Rei\" do Pão", "\"O \"\"Rei\"\" do Pão\""},
      {"linha 1\nlinha 2", "\"linha 1\nlinha 2\""},
      {"fim\r", "\"fim\r\""},
      {"=1+1", "'=1+1"},
      {"+55 11", "'+55 11"},
      {"-x", "'-x"},
      {"@SOMA(A1)", "'@SOMA(A1)"},
      {"\tcmd", "'\tcmd"},
      {"=HYPERLINK(\"x\";\"y\")", "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\""},
      {"a=b", "a=b"},
  };
  for (const auto& c : casos) EXPECT_EQ(dados::campoCsv(c.texto), c.esperado) << c.texto;
}

TEST(Csv, MoedaComVirgulaSemMilharEArredondada) {
  struct Caso {
    std::int64_t tenThousandths;
    int casas;
    std::string esperado;
  };
  // Amounts are in ten-thousandths: 12'345'678 is 1234.5678, so two places give 1234,57. Half a
  // cent (50) rounds up to 0,01, while -49 rounds to zero and must lose its minus sign.
  const Caso casos[] = {
      {12'345'678, 2, "1234,57"},
      {12'345'000, 2, "1234,50"},
      {-5'000, 2, "-0,50"},
      {50, 2, "0,01"},
      {49, 2, "0,00"},
      {-49, 2, "0,00"},
      {333'333, 4, "33,3333"},
      {1'000'000, 0, "100"},
      {10'000'000'000, 2, "1000000,00"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(dados::moedaCsv(Money::fromTenThousandths(c.tenThousandths), c.casas), c.esperado)
        << c.tenThousandths;
  EXPECT_EQ(dados::dataCsv(2025y / March / 5d), "05/03/2025");
}

TEST(Csv, ArquivoLidoDeVoltaCampoACampo) {
  apoio::PastaTemporaria pasta;
  const std::string caminho = pasta.arquivo("devedores.csv");
  const std::vector<std::string> nomes = {"Pereira; Irmãos", "Bar do \"Zé\"", "Maria\nda Penha",
                                          "=CMD()", "Zoë 😀 Ção"};
  {
    dados::GravacaoSegura arquivo(caminho);
    dados::EscritorCsv csv(arquivo);
    csv.texto("Código").texto("Nome").texto("Valor").texto("Vencimento").texto("Pagou");
    csv.fimDaLinha();
    for (std::size_t i = 0; i < nomes.size(); ++i) {
      csv.inteiro(static_cast<std::int64_t>(i + 1)).texto(nomes[i]);
      // Adding i moves the amount from -1234.5678 to -1234.5674 at most, so every row still rounds
      // to -1234,57.
      csv.moeda(Money::fromTenThousandths(-12'345'678 + static_cast<std::int64_t>(i)));
      csv.data(2024y / February / 29d).valor(engine::Value(i % 2 == 0)).fimDaLinha();
    }
    csv.vazio().valor(engine::Value()).valor(engine::Value(33.33335)).fimDaLinha();
    // Confirmed, and the writer's scope closed, before the bytes are read back.
    arquivo.confirmar();
  }
  const std::string bytes = apoio::bytesDe(caminho);
  ASSERT_EQ(bytes.substr(0, 3), kBom);
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  // The three BOM bytes are cut off first, as lerCsv would keep them as part of "Código".
  const apoio::LinhasCsv linhas = apoio::lerCsv(bytes.substr(3));
  // The header, one row per name and the closing row; stopping here on a mismatch protects the
  // indexing below.
  ASSERT_EQ(linhas.size(), nomes.size() + 2);
  EXPECT_EQ(linhas[0],
            (std::vector<std::string>{"Código", "Nome", "Valor", "Vencimento", "Pagou"}));
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    const auto& l = linhas[i + 1];
    ASSERT_EQ(l.size(), 5u) << i;
    EXPECT_EQ(l[0], std::to_string(i + 1));
    EXPECT_EQ(l[1], i == 3 ? "'=CMD()" : nomes[i]);
    EXPECT_EQ(l[2], "-1234,57");  // a negative amount stays a number
    EXPECT_EQ(l[3], "29/02/2024");
    EXPECT_EQ(l[4], i % 2 == 0 ? "Sim" : "Não");
  }
  EXPECT_EQ(linhas.back(), (std::vector<std::string>{"", "", "33,3334"}));
}

}  // namespace
