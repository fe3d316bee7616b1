#pragma once

#include <cstdint>
#include <optional>

#include "Conexao.h"
#include "Esquema.h"

namespace engine::detalhe {

// The key for a row about to be added to `t`, inside the write transaction that adds it: above
// the table's highest key, its AUTOINCREMENT sequence, every value of the fields that refer to
// it and `acimaDe` (the highest key a result set lists). SQLite's own choice, the highest key
// plus one, would give a row another copy deleted last its key again, while a set still lists
// it.
std::int64_t chaveNova(Conexao& conexao, const Tabela& t, std::optional<std::int64_t> acimaDe);

}  // namespace engine::detalhe
