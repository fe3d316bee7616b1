/*
 * Recognises which kind of PIX key was typed and brings it to one normal form. The text is trimmed
 * and tried against the kinds from the most telling sign to the vaguest: an '@', a leading '+', a
 * document, the look of a random key, and last a document of the wrong length. The kind is kept
 * even when the key is refused, which lets the refusal message speak of what the user seems to
 * have meant.
 */
#include "dados/ChavePix.h"

#include <algorithm>

#include "dados/Documentos.h"

namespace dados {
namespace {

// These tests compare ASCII ranges, so they don't depend on the locale and are defined for the
// negative char values that UTF-8 bytes can have.
bool digito(char c) { return c >= '0' && c <= '9'; }
bool minuscula(char c) { return c >= 'a' && c <= 'z'; }
bool hexadecimal(char c) { return digito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char emMinuscula(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string_view aparada(std::string_view s) {
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return s;
}

std::string minusculas(std::string_view s) {
  std::string m(s);
  std::transform(m.begin(), m.end(), m.begin(), emMinuscula);
  return m;
}

// The address book's form of an e-mail key: a local part of letters, digits and
// .!#$&'*+/=?^_`{|}~- ; a domain of labels of letters, digits and inner dashes, at least two.
bool emailValido(const std::string& e) {
  // Expects text already in lower case, since a capital fails the tests below. Exactly one '@'
  // also guarantees that the find after this succeeds.
  if (e.size() > kEmailDaChave || std::count(e.begin(), e.end(), '@') != 1) return false;
  const auto arroba = e.find('@');
  const std::string_view local(e.data(), arroba),
      dominio(e.data() + arroba + 1, e.size() - arroba - 1);
  constexpr std::string_view kSimbolos = ".!#$&'*+/=?^_`{|}~-";
  if (local.empty() || !std::all_of(local.begin(), local.end(), [&](char c) {
        return minuscula(c) || digito(c) || kSimbolos.find(c) != std::string_view::npos;
      }))
    return false;
  int rotulos = 0;
  // The <= lets a final empty label be seen, so "loja.com." and an empty domain are refused. For
  // "loja.com" the starts are 0 and 5, then 9 ends the loop with two labels.
  for (std::size_t inicio = 0; inicio <= dominio.size(); ++rotulos) {
    // When no dot is left, find gives npos and min turns it into the domain's end.
    const std::size_t fim = std::min(dominio.find('.', inicio), dominio.size());
    const std::string_view rotulo = dominio.substr(inicio, fim - inicio);
    if (rotulo.empty() || rotulo.size() > 63 || rotulo.front() == '-' || rotulo.back() == '-' ||
        !std::all_of(rotulo.begin(), rotulo.end(),
                     [](char c) { return minuscula(c) || digito(c) || c == '-'; }))
      return false;
    inicio = fim + 1;
  }
  return rotulos >= 2;
}

// +55, the area code and the number: spaces, dashes, dots and parentheses between them allowed.
std::string telefone(std::string_view t) {
  // The caller has checked that the text starts with '+', which is skipped here; a second one is
  // refused like other stray characters.
  std::string d = "+";
  for (char c : t.substr(1)) {
    if (digito(c))
      d += c;
    else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')')
      return {};
  }
  // The length counts the '+', the 55 and 10 or 11 digits: "+55 11 98765-4321" becomes
  // "+5511987654321", 14 characters. d[3] is the area code's first digit.
  const bool valido = d.size() >= 3 && d.compare(0, 3, "+55") == 0 &&
                      (d.size() == 13 || d.size() == 14) && d[3] != '0';
  return valido ? d : std::string();
}

// The strict form, in groups of 8, 4, 4, 4 and 12 with dashes at exactly these places.
bool formaDeUuid(std::string_view t) {
  if (t.size() != 36) return false;
  for (std::size_t i = 0; i < t.size(); ++i)
    if ((i == 8 || i == 13 || i == 18 || i == 23) ? t[i] != '-' : !hexadecimal(t[i])) return false;
  return true;
}

// Looser than formaDeUuid on purpose of naming the kind: a random key with a digit missing or its
// dashes left out is still taken for one, and then refused as such.
bool pareceUuid(std::string_view t) {
  const auto tracos = std::count(t.begin(), t.end(), '-');
  return std::all_of(t.begin(), t.end(), [](char c) { return hexadecimal(c) || c == '-'; }) &&
         (tracos >= 3 || t.size() >= 30);
}

}  // namespace

// The order of the tests matters: a text goes to the first kind whose sign it shows, and failing
// that kind's check does not send it on to the next.
ChavePix lerChavePix(std::string_view digitada) {
  const std::string_view t = aparada(digitada);
  ChavePix k;
  if (t.empty()) return k;
  if (t.find('@') != std::string_view::npos) {
    k.tipo = TipoDeChavePix::Email;
    k.chave = minusculas(t);
    k.valida = emailValido(k.chave);
  } else if (t.front() == '+') {
    k.tipo = TipoDeChavePix::Telefone;
    k.chave = telefone(t);
    k.valida = !k.chave.empty();
  } else if (const std::string tipo = tipoDoDocumento(t); !tipo.empty()) {
    k.tipo = tipo == "CPF" ? TipoDeChavePix::Cpf : TipoDeChavePix::Cnpj;
    k.chave = semSeparadores(t);
    k.valida = tipo == "CPF" ? cpfValido(t) : cnpjValido(t);
  } else if (pareceUuid(t)) {
    k.tipo = TipoDeChavePix::Aleatoria;
    k.chave = minusculas(t);
    k.valida = formaDeUuid(t);
  } else if (const std::string d = semSeparadores(t); !d.empty()) {
    // The places of a document, one short or one too many.
    const bool soDigitos = std::all_of(d.begin(), d.end(), digito);
    // Only the kind is chosen here: ten digits that no earlier test took count as a CPF, thirteen
    // as a CNPJ. With letters among them, 12 to 15 places count as a CNPJ only if the last is a
    // digit.
    if (soDigitos && d.size() <= 11)
      k.tipo = TipoDeChavePix::Cpf;
    else if (d.size() >= 12 && d.size() <= 15 && (soDigitos || digito(d.back())))
      k.tipo = TipoDeChavePix::Cnpj;
  }
  // A refused key leaves no text behind, so a half-normalised one can't reach a payment code.
  if (!k.valida) k.chave.clear();
  return k;
}

std::string nomeDoTipo(TipoDeChavePix tipo) {
  switch (tipo) {
    case TipoDeChavePix::Cpf:
      return "CPF";
    case TipoDeChavePix::Cnpj:
      return "CNPJ";
    case TipoDeChavePix::Email:
      return "e-mail";
    case TipoDeChavePix::Telefone:
      return "telefone";
    case TipoDeChavePix::Aleatoria:
      return "chave aleatória";
    // Gives an empty name, by way of the return after the switch.
    case TipoDeChavePix::Nenhum:
      break;
  }
  return {};
}

// Looks at the kind alone and not at valida, so it is meant for a key already known to be refused;
// a valid one would get a refusal text too.
std::string motivoDaRecusa(const ChavePix& k) {
  switch (k.tipo) {
    case TipoDeChavePix::Cpf:
      return "A chave PIX parece um CPF, mas não é um CPF válido: confira os 11 dígitos. (Um "
             "telefone se escreve com +55 e o DDD.)";
    case TipoDeChavePix::Cnpj:
      return "A chave PIX parece um CNPJ, mas não é um CNPJ válido: confira as 14 posições.";
    case TipoDeChavePix::Email:
      return "A chave PIX parece um e-mail, mas não é um endereço válido (como "
             "nome@exemplo.com.br, até 77 caracteres, sem espaços nem acentos).";
    case TipoDeChavePix::Telefone:
      return "A chave PIX parece um telefone, mas deve ser +55 seguido do DDD e do número, 10 ou "
             "11 dígitos (como +55 11 98765-4321).";
    case TipoDeChavePix::Aleatoria:
      return "A chave PIX parece uma chave aleatória, mas deve ter 32 dígitos hexadecimais na "
             "forma xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx.";
    case TipoDeChavePix::Nenhum:
      break;
  }
  return "A chave PIX não é um CPF, um CNPJ, um e-mail, um telefone (+55 e o DDD) nem uma chave "
         "aleatória.";
}

}  // namespace dados
