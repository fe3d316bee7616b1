#pragma once

#include <string>
#include <vector>

#include "Esquema.h"
#include "PgConexao.h"
#include "engine/Condition.h"

namespace engine::detalhe {

// SQL for the server with its values as parameters $n, $n+1... (numbered from `primeiro`).
struct SqlDoServidor {
  std::string sql;
  Parametros parametros;
};

// A query's or a FindFirst's condition as a filter the server runs: names checked against the
// table and quoted, every value a parameter whose type the server takes from the column it is
// compared with. `exata` is false when it only narrows the rows down (a contains test: the
// server matches every form of each letter, the engine folds them as the file does): then each
// row it returns is checked with `atende`.
struct FiltroDoServidor {
  bool nunca = false;
  bool exata = true;
  SqlDoServidor sql;
  std::vector<int> campos;  // the fields `atende` reads, in the order they are selected
};
FiltroDoServidor compilarParaServidor(const Condition& condicao, const Tabela& tabela,
                                      int primeiro);

// The condition on one row, whose fields `valores` are given in the order of `campos`.
bool atende(const Condition& condicao, const Tabela& tabela, const std::vector<int>& campos,
            const std::vector<Value>& valores);

}  // namespace engine::detalhe
