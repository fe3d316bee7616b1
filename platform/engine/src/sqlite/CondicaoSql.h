#pragma once

#include <string>
#include <vector>

#include "Esquema.h"
#include "engine/Condition.h"

namespace engine::detalhe {

// A query's or a FindFirst's condition as SQL over checked, quoted field names, with every
// value a parameter ? (a yes/no excepted: see compilar).
struct CondicaoSql {
  bool nunca = false;  // no row can match: the store need not be asked
  std::string sql;
  std::vector<Value> parametros;
};

// kNoSuchField for a field the table does not have. A value the field's kind cannot hold
// (a code that is not a number) matches nothing rather than failing.
CondicaoSql compilar(const Condition& condicao, const Tabela& tabela);

}  // namespace engine::detalhe
