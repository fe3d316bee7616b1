#pragma once

#include <sqlite3.h>

namespace engine::detalhe {

// The SQL name of our case-folding "contains" (Contem.h): zel_contem(haystack, needle).
inline constexpr const char* kFuncaoContem = "zel_contem";

// Registers zel_contem on a connection; SQLite's result code.
int registrarContem(sqlite3* db);

}  // namespace engine::detalhe
