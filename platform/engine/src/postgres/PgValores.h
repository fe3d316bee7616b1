#pragma once

#include <libpq-fe.h>

#include <optional>
#include <string>

#include "Esquema.h"
#include "engine/Value.h"

namespace engine::detalhe {

// The kind of a column from its type (pg_type oid): date, numeric, boolean, the integers and
// the floating types; everything else is text.
FieldKind tipoDoServidor(Oid tipo);

// A value of the text result format as the field's kind ("2024-12-10", "100.5000", "t").
Value lerValor(const PGresult* r, int linha, int coluna, const Campo& campo);

// A value as PostgreSQL's text input for a parameter; nullopt for null.
std::optional<std::string> textoDoParametro(const Value& v);

}  // namespace engine::detalhe
