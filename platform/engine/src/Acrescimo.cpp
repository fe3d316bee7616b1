/*
 * Builds the target part of a statement that adds rows, and checks each row's width against it.
 * Only the count of values is compared, so a row's values must come in the order of the field
 * list.
 */
#include "Acrescimo.h"

#include "engine/EngineError.h"

namespace engine::detalhe {

std::string destinoDoAcrescimo(const Tabela& tabela, const std::vector<std::string>& campos) {
  if (campos.empty()) {
    throw EngineError("Nenhum campo foi dado para as linhas a acrescentar", EngineError::kBadValue);
  }
  std::string destino = entreAspas(tabela.nome) + " (";
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const int indice = indiceDoCampo(tabela.campos, campos[i]);
    if (indice < 0) {
      throw EngineError(
          "O campo \"" + campos[i] + "\" não existe na tabela \"" + tabela.nome + "\"",
          EngineError::kNoSuchField);
    }
    // Fields A and B of table T give "T" ("A", "B"): no comma goes before the first.
    if (i) destino += ", ";
    destino += entreAspas(tabela.campos[static_cast<std::size_t>(indice)].nome);
  }
  return destino + ")";
}

void conferirLargura(const Row& linha, std::size_t largura) {
  if (linha.size() == largura) return;
  throw EngineError("Uma linha a acrescentar traz " + std::to_string(linha.size()) +
                        " valores para " + std::to_string(largura) + " campos",
                    EngineError::kBadValue);
}

}  // namespace engine::detalhe
