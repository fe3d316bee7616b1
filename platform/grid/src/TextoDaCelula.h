#pragma once

#include <QString>

#include "engine/Value.h"

namespace grid {

// A cell as the grid shows it: the column's NumberFormat when it has one ("Currency" gives
// "R$ 33,33"), else dates dd/mm/yyyy, numbers pt-BR, yes/no as "Sim"/"Não", text as is.
QString textoDaCelula(const engine::Value& valor, const QString& numberFormat);

// The grid's own message for a typed text the field does not accept.
QString mensagemDeValorInvalido(const QString& campo, const QString& texto, engine::FieldKind tipo);

}  // namespace grid
