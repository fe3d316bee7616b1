#pragma once

#include <sqlite3.h>

#include <string_view>

#include "VarreduraEmOrdem.h"

namespace engine::detalhe {

// The SQL name of our case-folding "contains": zel_contem(haystack, needle), or
// zel_contem(haystack, needle, rowid) to have each row's key counted into a VarreduraEmOrdem.
inline constexpr const char* kFuncaoContem = "zel_contem";

// Registers zel_contem on a connection, the keys of its three-argument form counted into
// `varredura` (that form left out without one); SQLite's result code.
int registrarContem(sqlite3* db, VarreduraEmOrdem* varredura);

// The same test outside SQLite, for a store that cannot run zel_contem itself: true when
// `palheiro` holds `agulha` with letters folded as above.
bool contemSemCaixa(std::string_view palheiro, std::string_view agulha);

}  // namespace engine::detalhe
