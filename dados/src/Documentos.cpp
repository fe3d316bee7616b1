/*
 * Checks CPF and CNPJ numbers typed with or without punctuation. Everything starts from
 * semSeparadores, whose bare upper-case result is tested for its shape and then for its two check
 * digits. The shape test must come first, because digitoVerificador indexes the text without
 * checking its length.
 */
#include "dados/Documentos.h"

#include <algorithm>
#include <array>

namespace dados {
namespace {

bool digito(char c) { return c >= '0' && c <= '9'; }
bool letraOuDigito(char c) { return digito(c) || (c >= 'A' && c <= 'Z'); }

// Modulo 11 over the first `pesos.size()` places, each worth its character's code minus 48:
// a digit is itself, 'A' is 17 (the rule the Receita gave the alphanumeric CNPJ, which leaves
// every numeric one as it was).
template <std::size_t N>
char digitoVerificador(const std::string& d, const std::array<int, N>& pesos) {
  int soma = 0;
  for (std::size_t i = 0; i < N; ++i) soma += (d[i] - '0') * pesos[i];
  const int resto = soma % 11;
  // A sum of 295 leaves 9 and gives '2'. Remainders 0 and 1 give '0', since 11 minus them would
  // not fit one digit.
  return char('0' + (resto < 2 ? 0 : 11 - resto));
}

bool todosIguais(const std::string& d) {
  return std::all_of(d.begin(), d.end(), [&](char c) { return c == d.front(); });
}

bool formaDeCpf(const std::string& d) {
  return d.size() == 11 && std::all_of(d.begin(), d.end(), digito);
}

bool formaDeCnpj(const std::string& d) {
  return d.size() == 14 && std::all_of(d.begin(), d.begin() + 12, letraOuDigito) && digito(d[12]) &&
         digito(d[13]);
}

}  // namespace

// One unexpected character empties the whole result, which then fits neither shape.
std::string semSeparadores(std::string_view texto) {
  std::string d;
  for (char c : texto) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (letraOuDigito(c))
      d.push_back(c);
    else if (c != '.' && c != '-' && c != '/' && c != ' ')
      return {};
  }
  return d;
}

bool cpfValido(std::string_view texto) {
  const std::string d = semSeparadores(texto);
  // Repeated digits are refused apart because they can satisfy the sums: eleven 1s give 54 and 65,
  // both leaving 10, hence the digit 1 twice.
  if (!formaDeCpf(d) || todosIguais(d)) return false;
  constexpr std::array<int, 9> pesos1{10, 9, 8, 7, 6, 5, 4, 3, 2};
  // The second digit's weights also cover the first check digit, hence one more place.
  constexpr std::array<int, 10> pesos2{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  return digitoVerificador(d, pesos1) == d[9] && digitoVerificador(d, pesos2) == d[10];
}

bool cnpjValido(std::string_view texto) {
  const std::string d = semSeparadores(texto);
  if (!formaDeCnpj(d) || todosIguais(d)) return false;
  constexpr std::array<int, 12> pesos1{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  constexpr std::array<int, 13> pesos2{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return digitoVerificador(d, pesos1) == d[12] && digitoVerificador(d, pesos2) == d[13];
}

// Blank text passes, so a document may be left out.
bool documentoValido(std::string_view texto) {
  const bool vazio = std::all_of(texto.begin(), texto.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  });
  return vazio || cpfValido(texto) || cnpjValido(texto);
}

// Goes by shape alone: a number with wrong check digits still gets its type.
std::string tipoDoDocumento(std::string_view texto) {
  const std::string d = semSeparadores(texto);
  if (formaDeCpf(d)) return "CPF";
  if (formaDeCnpj(d)) return "CNPJ";
  return {};
}

}  // namespace dados
