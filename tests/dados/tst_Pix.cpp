#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dados/Pix.h"

namespace {

using dados::CobrancaPix;
using engine::Money;

// The fields of one level of the payload, by ID; fails the test on a length that does not fit.
std::map<std::string, std::string> campos(const std::string& payload) {
  std::map<std::string, std::string> v;
  for (std::size_t i = 0; i < payload.size();) {
    EXPECT_LE(i + 4, payload.size()) << payload;
    if (i + 4 > payload.size()) break;
    const std::string id = payload.substr(i, 2);
    const std::size_t n = std::stoul(payload.substr(i + 2, 2));
    EXPECT_LE(i + 4 + n, payload.size()) << payload;
    v[id] = payload.substr(i + 4, n);
    i += 4 + n;
  }
  return v;
}

Money reais(double r) { return *Money::fromReais(r); }

// The example of the Banco Central's "Manual de Padrões para Iniciação do Pix": a random key,
// no amount, no transaction id.
const char* const kExemploDoBancoCentral =
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
    "5913Fulano de Tal6008BRASILIA62070503***63041D3D";

TEST(Pix, exemploDoBancoCentral) {
  const std::string p = dados::payloadPix(
      {"123e4567-e12b-12d1-a456-426655440000", "Fulano de Tal", "BRASILIA", std::nullopt, ""});
  EXPECT_EQ(p, kExemploDoBancoCentral);
  const auto c = campos(p);
  EXPECT_EQ(c.at("00"), "01");
  EXPECT_EQ(campos(c.at("26")),
            (std::map<std::string, std::string>{{"00", "br.gov.bcb.pix"},
                                                {"01", "123e4567-e12b-12d1-a456-426655440000"}}));
  EXPECT_EQ(c.at("52"), "0000");
  EXPECT_EQ(c.at("53"), "986");
  EXPECT_FALSE(c.contains("54"));
  EXPECT_EQ(c.at("58"), "BR");
  EXPECT_EQ(c.at("59"), "Fulano de Tal");
  EXPECT_EQ(c.at("60"), "BRASILIA");
  EXPECT_EQ(campos(c.at("62")), (std::map<std::string, std::string>{{"05", "***"}}));
  EXPECT_EQ(c.at("63"), "1D3D");
}

TEST(Pix, crcDaNorma) {
  // CRC-16/CCITT-FALSE's check value, and the example's CRC over its text up to "6304".
  EXPECT_EQ(dados::crc16Pix("123456789"), "29B1");
  const std::string exemplo = kExemploDoBancoCentral;
  EXPECT_EQ(dados::crc16Pix(exemplo.substr(0, exemplo.size() - 4)), "1D3D");
  EXPECT_EQ(dados::crc16Pix(""), "FFFF");
}

// A whole payload with an amount, its CRC worked out apart from this code (python3's
// binascii.crc_hqx over the same bytes).
TEST(Pix, payloadComValorConferidoPorFora) {
  EXPECT_EQ(dados::payloadPix({"+5599987654321", "Armarinho Zé & Cia <Ltda> Açailândia",
                               "Açailândia", reais(1234.5650), "C1P20270110"}),
            "00020126360014br.gov.bcb.pix0114+559998765432152040000530398654071234.575802BR"
            "5925Armarinho Ze & Cia <Ltda>6010Acailandia62150511C1P20270110630456E3");
}

struct CasoDeCampos {
  CobrancaPix cobranca;
  const char* valor;  // field 54, nullptr when absent
  const char* nome;
  const char* cidade;
  const char* txid;
};

TEST(Pix, camposPorCaso) {
  const CasoDeCampos casos[] = {
      {{"a@b.com", "Loja", "Rio", reais(100), "X1"}, "100.00", "Loja", "Rio", "X1"},
      {{"a@b.com", "Loja", "Rio", reais(33.3333), "X1"}, "33.33", "Loja", "Rio", "X1"},
      {{"a@b.com", "Loja", "Rio", reais(0.005), "X1"}, "0.01", "Loja", "Rio", "X1"},
      {{"a@b.com", "Loja", "Rio", reais(0.0049), "X1"}, nullptr, "Loja", "Rio", "X1"},
      {{"a@b.com", "Loja", "Rio", reais(-5), "X1"}, nullptr, "Loja", "Rio", "X1"},
      {{"a@b.com", "Loja", "Rio", reais(1'000'000.999), "X1"}, "1000001.00", "Loja", "Rio", "X1"},
      // Accents folded before cutting, so every length is in bytes of ASCII.
      {{"a@b.com", "Ótica São Conceição Ltda ME", "São João del-Rei", reais(1), "X"},
       "1.00",
       "Otica Sao Conceicao Ltda",
       "Sao Joao del-Re",
       "X"},
      {{"a@b.com", " 😀 Zé ", "  ", reais(1), "X"}, "1.00", "Ze", "BRASIL", "X"},
      {{"a@b.com", "", "Rio", reais(1), ""}, "1.00", "LOJA", "Rio", "***"},
      // The longest key (an e-mail of 77) fills field 26 to its 99 bytes.
      {{std::string(65, 'a') + "@exemplo.com", "L", "R", reais(1), "X"}, "1.00", "L", "R", "X"},
      // The transaction id keeps letters and digits only, 25 at most.
      {{"a@b.com", "L", "R", reais(1), "C-1/P 2027.01.10"}, "1.00", "L", "R", "C1P20270110"},
      {{"a@b.com", "L", "R", reais(1), std::string(30, '7')},
       "1.00",
       "L",
       "R",
       "7777777777777777777777777"},
  };
  for (const CasoDeCampos& caso : casos) {
    const std::string p = dados::payloadPix(caso.cobranca);
    SCOPED_TRACE(p);
    const auto c = campos(p);
    EXPECT_EQ(c.contains("54") ? c.at("54").c_str() : "(nenhum)",
              std::string(caso.valor ? caso.valor : "(nenhum)"));
    EXPECT_EQ(c.at("59"), caso.nome);
    EXPECT_EQ(c.at("60"), caso.cidade);
    EXPECT_EQ(campos(c.at("62")).at("05"), caso.txid);
    EXPECT_EQ(campos(c.at("26")).at("01"), caso.cobranca.chave);
    EXPECT_EQ(c.at("26").size(), 18 + 4 + caso.cobranca.chave.size());
    // The CRC closes the payload and covers everything before it, "6304" included.
    ASSERT_GE(p.size(), 8u);
    EXPECT_EQ(p.substr(p.size() - 8, 4), "6304");
    EXPECT_EQ(p.substr(p.size() - 4), dados::crc16Pix(p.substr(0, p.size() - 4)));
  }
}

TEST(Pix, semAcentos) {
  const std::pair<const char*, const char*> casos[] = {
      {"Açaí", "Acai"},
      {"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝ", "AAAAACEEEEIIIINOOOOOUUUUY"},
      {"àáâãäçèéêëìíîïñòóôõöùúûüýÿ", "aaaaaceeeeiiiinooooouuuuyy"},
      {"Straße Æ ×÷", "Strasse AE "},
      {"a😀b€c", "abc"},
      {"linha\nnova\t", "linhanova"},
      {"D'Ávila & <Cia>", "D'Avila & <Cia>"},
  };
  for (const auto& [entrada, saida] : casos)
    EXPECT_EQ(dados::semAcentos(entrada), saida) << entrada;
}

TEST(Pix, txidDaParcela) {
  EXPECT_EQ(dados::txidDaParcela(1, "20270110"), "C1P20270110");
  EXPECT_EQ(dados::txidDaParcela(123456, "2027-01-10"), "C123456P20270110");
  EXPECT_EQ(dados::txidDaParcela(42, "7"), "C42P7");
  EXPECT_EQ(dados::txidDaParcela(9'000'000'000'000'000'000, "20270110x"),
            "C9000000000000000000P2027");
}

}  // namespace
