#pragma once

#include <string_view>
#include <vector>

#include "PgConexao.h"
#include "engine/Database.h"

namespace engine::detalhe {

// Database::query on the server: one SELECT, prepared once per connection, its rows read one
// at a time as they arrive.
bool consultarNoServidor(PgConexao& conexao, std::string_view sql,
                         const std::vector<Value>& valores, const OnRow& aCadaLinha,
                         const KeepGoing& continuar);

}  // namespace engine::detalhe
