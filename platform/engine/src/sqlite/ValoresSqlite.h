#pragma once

#include <sqlite3.h>

#include "Esquema.h"
#include "engine/Value.h"

// Values between the program's kinds and the forms the data file keeps them in.
namespace engine::detalhe {

// A stored value as SQLite holds it: integer, real, text or null.
Value comoGuardado(sqlite3_stmt* s, int coluna);

// A stored value as the field's kind when it converts (an ISO or dd/mm/yyyy text for a date,
// a REAL for money, 0/1 for yes/no), otherwise as SQLite holds it, so a hand-made file shows
// what it has.
Value lerColuna(sqlite3_stmt* s, int coluna, const Campo& campo);

// Binds a value in the form the file keeps it: money as REAL reais, a date as ISO text,
// yes/no as 0/1.
int ligar(sqlite3_stmt* s, int parametro, const Value& v);

}  // namespace engine::detalhe
