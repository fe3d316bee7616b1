#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Esquema.h"
#include "engine/Database.h"

// What both stores check before Database::appendRows adds a row.
namespace engine::detalhe {

// `"table" ("field", ...)`: the table and the fields named, as its schema spells them, for the
// statement that adds the rows. EngineError kNoSuchField for a field the table lacks, kBadValue
// for none.
std::string destinoDoAcrescimo(const Tabela& tabela, const std::vector<std::string>& campos);

// EngineError kBadValue unless `linha` holds `largura` values.
void conferirLargura(const Row& linha, std::size_t largura);

}  // namespace engine::detalhe
