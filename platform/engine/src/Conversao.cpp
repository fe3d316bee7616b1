/*
 * Converts a value to the kind its field stores, through the lenient readers of Value. Two results
 * must be kept apart: a null Value is an accepted null, while nullopt is a refusal.
 */
#include "Conversao.h"

#include <cmath>
#include <string>

#include "Datas.h"
#include "Decimal.h"

namespace engine::detalhe {
namespace {

bool textoEmBranco(const Value& v) {
  return v.kind() == Value::Kind::Text && semBrancos(v.toText()).empty();
}

}  // namespace

std::optional<Value> paraOCampo(const Campo& campo, const Value& v) {
  if (v.isNull()) return Value();
  // Tested before the switch, or the readers would be handed blank text: "  " becomes null in a
  // Date field but stays "  " in a Text one.
  if (campo.tipo != FieldKind::Text && textoEmBranco(v)) return Value();
  switch (campo.tipo) {
    case FieldKind::Integer: {
      // Refused before the reader is asked, so a date never lands in a number field as a number.
      if (v.kind() == Value::Kind::Date) return std::nullopt;
      const auto i = v.toInt();
      if (!i) return std::nullopt;
      return Value(*i);
    }
    case FieldKind::Real: {
      if (v.kind() == Value::Kind::Date) return std::nullopt;
      const auto d = v.toDouble();
      // NaN and the infinities are refused even though they are doubles.
      if (!d || !std::isfinite(*d)) return std::nullopt;
      return Value(*d);
    }
    case FieldKind::Currency: {
      const auto m = v.toMoney();
      if (!m) return std::nullopt;
      return Value(*m);
    }
    case FieldKind::Date: {
      const auto d = v.toDate();
      if (!d) return std::nullopt;
      return Value(*d);
    }
    case FieldKind::Boolean: {
      const auto b = v.toBool();
      if (!b) return std::nullopt;
      return Value(*b);
    }
    case FieldKind::Text:
      // An untyped column keeps each value in its own kind, as SQLite would.
      if (campo.semTipo || v.kind() == Value::Kind::Text) return v;
      return Value(v.toText());
  }
  return std::nullopt;
}

}  // namespace engine::detalhe
