/*
 * Runs typed Pix keys through lerChavePix and checks the kind recognised, the validity and the
 * normalised key. Recognising a kind is separate from accepting the key: a refused key still
 * carries the kind it resembled, and motivoDaRecusa turns that into the message shown. The
 * remaining tests fix the e-mail length limit and the name of each kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "dados/ChavePix.h"

namespace {

using dados::TipoDeChavePix;
using T = TipoDeChavePix;

struct Caso {
  const char* digitada;
  T tipo;
  const char* chave;  // "" when refused
};

// The last digits of a CPF are worked out from the others. For 529.982.247, weights 10 down to 2
// add up to 295, remainder 9 by 11, so the first is 11 - 9 = 2. With that digit, weights 11 down
// to 2 give 347, remainder 6, so the second is 5. Hence -25 is accepted and -26 refused, though
// both are read as a CPF.
const Caso kCasos[] = {
    // CPF and CNPJ, numeric and alphanumeric: separators go, letters go up.
    {"529.982.247-25", T::Cpf, "52998224725"},
    {" 52998224725 ", T::Cpf, "52998224725"},
    {"529.982.247-26", T::Cpf, ""},
    {"111.111.111-11", T::Cpf, ""},
    {"529.982.247-2", T::Cpf, ""},
    {"5299822472", T::Cpf, ""},  // a phone without +55
    {"11.222.333/0001-81", T::Cnpj, "11222333000181"},
    {"12.abc.345/01de-35", T::Cnpj, "12ABC34501DE35"},
    {"12.ABC.345/01DE-36", T::Cnpj, ""},
    {"11.222.333/0001-8", T::Cnpj, ""},
    {"11.222.333/0001-811", T::Cnpj, ""},
    // E-mail: lower case, at most 77, a domain of two labels or more.
    {"Loja.Ze@Exemplo.com.BR", T::Email, "loja.ze@exemplo.com.br"},
    {"a+b_c@x-y.io", T::Email, "a+b_c@x-y.io"},
    {"loja@exemplo", T::Email, ""},
    {"loja@@exemplo.com", T::Email, ""},
    {"@exemplo.com", T::Email, ""},
    {"loja@.exemplo.com", T::Email, ""},
    {"loja@exemplo..com", T::Email, ""},
    {"loja@-exemplo.com", T::Email, ""},
    {"lo ja@exemplo.com", T::Email, ""},
    {"joão@exemplo.com", T::Email, ""},
    // Phone: +55, area code and number, 10 or 11 digits.
    {"+55 (11) 98765-4321", T::Telefone, "+5511987654321"},
    {"+55 11 3538-0000", T::Telefone, "+551135380000"},
    {"+5511987654321", T::Telefone, "+5511987654321"},
    {"+55 11 98765-43210", T::Telefone, ""},
    {"+55 11 8765-432", T::Telefone, ""},
    {"+55 01 98765-4321", T::Telefone, ""},
    {"+1 212 555 0100", T::Telefone, ""},
    {"+55 11 9876x4321", T::Telefone, ""},
    // Random key: a UUID, 8-4-4-4-12 hex digits, in lower case.
    {"123e4567-e12b-12d1-a456-426655440000", T::Aleatoria, "123e4567-e12b-12d1-a456-426655440000"},
    {"123E4567-E12B-12D1-A456-426655440000", T::Aleatoria, "123e4567-e12b-12d1-a456-426655440000"},
    {"123e4567e12b12d1a456426655440000", T::Aleatoria, ""},
    {"123e4567-e12b-12d1-a456-42665544000", T::Aleatoria, ""},
    {"123e4567-e12b-12d1a-456-426655440000", T::Aleatoria, ""},
    // Nothing like any kind, and no key at all.
    {"loja do zé", T::Nenhum, ""},
    {"chave", T::Nenhum, ""},
    {"", T::Nenhum, ""},
    {"   ", T::Nenhum, ""},
};

TEST(ChavePix, tabelaDeCasos) {
  for (const Caso& caso : kCasos) {
    SCOPED_TRACE(caso.digitada);
    const dados::ChavePix k = dados::lerChavePix(caso.digitada);
    EXPECT_EQ(k.tipo, caso.tipo);
    // The expected key doubles as the expected validity: an empty one means refused.
    EXPECT_EQ(k.valida, *caso.chave != '\0');
    EXPECT_EQ(k.chave, caso.chave);
  }
}

TEST(ChavePix, aRecusaNomeiaOTipoQueParecia) {
  // Only a fragment of each message is compared, enough to tell which kind was named. The last
  // case resembles no kind, so its message lists the kinds instead.
  const std::pair<const char*, const char*> casos[] = {
      {"529.982.247-26", "parece um CPF"},
      {"11.222.333/0001-80", "parece um CNPJ"},
      {"loja@exemplo", "parece um e-mail"},
      {"+55 11 123", "parece um telefone"},
      {"123e4567-e12b-12d1-a456-4266554400", "parece uma chave aleatória"},
      {"chave", "não é um CPF, um CNPJ, um e-mail, um telefone"},
  };
  for (const auto& [digitada, trecho] : casos) {
    const std::string motivo = dados::motivoDaRecusa(dados::lerChavePix(digitada));
    EXPECT_NE(motivo.find(trecho), std::string::npos) << digitada << ": " << motivo;
  }
}

TEST(ChavePix, emailDe77CaracteresNoMaximo) {
  const std::string dominio = "@exemplo.com";
  // The domain part has 12 bytes, so 65 letters bring the address to exactly 77. One more letter
  // makes 78, which must be refused.
  const std::string no_limite = std::string(77 - dominio.size(), 'a') + dominio;
  EXPECT_TRUE(dados::lerChavePix(no_limite).valida);
  EXPECT_FALSE(dados::lerChavePix("a" + no_limite).valida);
}

TEST(ChavePix, nomeDoTipo) {
  EXPECT_EQ(dados::nomeDoTipo(T::Cpf), "CPF");
  EXPECT_EQ(dados::nomeDoTipo(T::Cnpj), "CNPJ");
  EXPECT_EQ(dados::nomeDoTipo(T::Email), "e-mail");
  EXPECT_EQ(dados::nomeDoTipo(T::Telefone), "telefone");
  EXPECT_EQ(dados::nomeDoTipo(T::Aleatoria), "chave aleatória");
  EXPECT_EQ(dados::nomeDoTipo(T::Nenhum), "");
}

}  // namespace
