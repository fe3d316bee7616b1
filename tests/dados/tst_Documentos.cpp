#include <gtest/gtest.h>

#include "dados/Documentos.h"

namespace {

struct Caso {
  const char* texto;
  bool valido;
  const char* tipo;
};

const Caso kCasos[] = {
    {"", true, ""},
    {"   ", true, ""},
    {"529.982.247-25", true, "CPF"},
    {"52998224725", true, "CPF"},
    {"529.982.247-35", false, "CPF"},  // first check digit wrong
    {"529.982.247-24", false, "CPF"},  // second check digit wrong
    {"111.111.111-11", false, "CPF"},  // adds up, one digit repeated
    {"000.000.001-91", true, "CPF"},   // a remainder below 2 gives 0
    {"11.222.333/0001-81", true, "CNPJ"},
    {"11.222.333/0001-82", false, "CNPJ"},
    {"00000000000000", false, "CNPJ"},
    {"1234567890", false, ""},
    {"529.982.247-2A", false, ""},  // a CPF has no letters
    // Alphanumeric CNPJ: each place weighs its code minus 48 ('A' is 17).
    {"12.ABC.345/01DE-35", true, "CNPJ"},
    {"12ABC34501DE35", true, "CNPJ"},
    {"12.abc.345/01de-35", true, "CNPJ"},
    {"A1.B2C.3D4/E5F6-68", true, "CNPJ"},
    {"ZZ.ZZZ.ZZZ/ZZZZ-62", true, "CNPJ"},
    {"12.ABC.345/01DE-36", false, "CNPJ"},
    {"12.ABC.345/01DE-25", false, "CNPJ"},
    {"12.ABC.345/01DE-3A", false, ""},  // check digits are digits
    {"12.ABÇ.345/01DE-35", false, ""},
    {"12.ABC.345_01DE-35", false, ""},
};

TEST(Documentos, CpfECnpjNumericosEAlfanumericos) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(dados::documentoValido(c.texto), c.valido);
    EXPECT_EQ(dados::tipoDoDocumento(c.texto), c.tipo);
    const std::string tipo = c.tipo;
    const bool cheio = std::string_view(c.texto).find_first_not_of(' ') != std::string_view::npos;
    EXPECT_EQ(dados::cpfValido(c.texto), cheio && c.valido && tipo == "CPF");
    EXPECT_EQ(dados::cnpjValido(c.texto), cheio && c.valido && tipo == "CNPJ");
  }
}

TEST(Documentos, SemSeparadores) {
  EXPECT_EQ(dados::semSeparadores("12.abc.345/01DE-35"), "12ABC34501DE35");
  EXPECT_EQ(dados::semSeparadores("529 982 247 25"), "52998224725");
  EXPECT_EQ(dados::semSeparadores("529,982"), "");
}

}  // namespace
