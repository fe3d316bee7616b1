#pragma once

#include <sqlite3.h>

namespace engine::detalhe {

// The SQL name of the day a stored date field holds, read as the engine reads a date field:
// zel_dia(x) is "yyyy-mm-dd" for a text that lerColuna takes as a day ("2025-03-14",
// "14/03/2025", "2025-03-14 00:00:00"), and NULL for anything that is no day ("ontem",
// "2025-02-30", a number, NULL). A query that judges dates with it agrees with the windows.
inline constexpr const char* kFuncaoDia = "zel_dia";

// Registers zel_dia on a connection; SQLite's result code.
int registrarDia(sqlite3* db);

}  // namespace engine::detalhe
