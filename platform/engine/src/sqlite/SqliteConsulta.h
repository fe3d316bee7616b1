#pragma once

#include <string_view>
#include <vector>

#include "Conexao.h"
#include "engine/Database.h"

namespace engine::detalhe {

// Database::query on the file: one statement SQLite itself finds read-only, stepped row by
// row; `continuar` asked through SQLite's progress handler.
bool consultar(Conexao& conexao, std::string_view sql, const std::vector<Value>& valores,
               const OnRow& aCadaLinha, const KeepGoing& continuar);

}  // namespace engine::detalhe
