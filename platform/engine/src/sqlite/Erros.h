#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "engine/EngineError.h"

namespace engine::detalhe {

// The engine's error for SQLite result `rc` on `db`: a Portuguese explanation for the user,
// SQLite's own text kept in parentheses, and SQLite's extended code. `arquivo`, when given, is
// named in the message (errors while opening).
EngineError erroDoSqlite(sqlite3* db, int rc, std::string_view arquivo = {});
EngineError erroDoSqlite(int rcEstendido, std::string_view textoSqlite, std::string_view arquivo);

}  // namespace engine::detalhe
