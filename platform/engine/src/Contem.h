#pragma once

#include <sqlite3.h>

namespace engine::detalhe {

// The SQL name of our case-folding "contains": zel_contem(haystack, needle).
inline constexpr const char* kFuncaoContem = "zel_contem";

// Registers zel_contem on a connection; SQLite's result code.
int registrarContem(sqlite3* db);

// The same test outside SQL (for tests and benchmarks of the folding itself).
bool contemSemCaixa(const char* palheiro, int tamanhoPalheiro, const char* agulha,
                    int tamanhoAgulha);

}  // namespace engine::detalhe
