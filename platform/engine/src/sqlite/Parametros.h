#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detalhe {

// A query's condition with its whole-number literals taken out as parameters ?1, ?2...: the
// program writes each client's code into the text, and this way every client's query is the
// same statement, prepared once for the connection instead of once per client.
struct CondicaoComParametros {
  std::string sql;
  std::vector<std::int64_t> numeros;  // the values of ?1, ?2...
};

// Literals inside quotes, inside names (x1) and those with a fraction, an exponent or a hex
// prefix stay as they are; a text that already has parameters of its own is left untouched.
// With `logicosComoNumeros`, the words True and False are written as the literals 1 and 0 they
// stand for in SQLite: only a condition that says "Pagou = 0" in its text may use an index
// limited to the open instalments (the caller knows no field is named so). After IS and IS NOT
// they test truth instead, and next to a dot they are names: those stay as written.
CondicaoComParametros tirarNumeros(std::string_view condicao, bool logicosComoNumeros = false);

}  // namespace engine::detalhe
