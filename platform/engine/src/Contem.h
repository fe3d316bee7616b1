#pragma once

#include <sqlite3.h>

#include <string_view>

namespace engine::detalhe {

// The SQL name of our case-folding "contains": zel_contem(haystack, needle).
inline constexpr const char* kFuncaoContem = "zel_contem";

// Registers zel_contem on a connection; SQLite's result code.
int registrarContem(sqlite3* db);

// The same test outside SQLite, for a store that cannot run zel_contem itself: true when
// `palheiro` holds `agulha` with letters folded as above.
bool contemSemCaixa(std::string_view palheiro, std::string_view agulha);

}  // namespace engine::detalhe
