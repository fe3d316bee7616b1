#pragma once

#include <string>
#include <string_view>

// A PIX key as the shop types it in "Dados da Loja": a CPF, a CNPJ (numeric or alphanumeric),
// an e-mail, a phone as +55 with its 10 or 11 digits, or a random key (a UUID). Read by its
// shape first, so that a wrong one is refused naming the kind it looked like.
//
//   const dados::ChavePix k = dados::lerChavePix("+55 (11) 98765-4321");
//   if (k.valida) payload.chave = k.chave;          // "+5511987654321"
//   else aviso(dados::motivoDaRecusa(k));           // "A chave PIX parece um telefone, ..."
namespace dados {

enum class TipoDeChavePix { Nenhum, Cpf, Cnpj, Email, Telefone, Aleatoria };

struct ChavePix {
  TipoDeChavePix tipo = TipoDeChavePix::Nenhum;  // what it looks like, valid or not
  bool valida = false;
  std::string chave;  // as the BR Code carries it, when valid: CPF and CNPJ without separators
                      // (letters upper-case), the phone "+55" and digits only, the e-mail and
                      // the random key in lower case
};

inline constexpr std::size_t kEmailDaChave = 77;

// Spaces around the text are ignored; an empty text is no key (tipo Nenhum, not valid).
ChavePix lerChavePix(std::string_view digitada);

// "CPF", "CNPJ", "e-mail", "telefone", "chave aleatória"; "" for Nenhum.
std::string nomeDoTipo(TipoDeChavePix tipo);

// Why `chave` is refused, in a sentence that names the kind it looked like (UTF-8).
std::string motivoDaRecusa(const ChavePix& chave);

}  // namespace dados
