#pragma once

#include <cstdint>
#include <optional>

#include "Conexao.h"
#include "Esquema.h"

namespace engine::detalhe {

// The key for a row about to be added to `t`, inside the write transaction that adds it: above
// the table's highest key, its AUTOINCREMENT sequence and every value of the fields that
// refer to it. None when nothing refers to the table: the store's own numbering then serves.
std::optional<std::int64_t> chaveAcimaDasReferencias(Conexao& conexao, const Tabela& t);

}  // namespace engine::detalhe
