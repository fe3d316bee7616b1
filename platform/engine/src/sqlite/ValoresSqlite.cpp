/*
 * Reads result columns into `Value` objects and binds `Value` objects to statement parameters.
 * Reading has two stages: the column is first taken by its SQLite storage class, then converted to
 * the field's kind, and a failed conversion hands back the first-stage value instead of an error.
 * Binding switches on the value's own kind and returns SQLite's result code, which the caller has
 * to check.
 */
#include "ValoresSqlite.h"

#include <string>

#include "Datas.h"

namespace engine::detalhe {
namespace {

// The converted value is taken before the stored one is given up.
template <typename T>
Value ouGuardado(const std::optional<T>& convertido, Value& guardado) {
  return convertido ? Value(*convertido) : std::move(guardado);
}

}  // namespace

Value comoGuardado(sqlite3_stmt* s, int coluna) {
  switch (sqlite3_column_type(s, coluna)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, coluna)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(s, coluna));
    case SQLITE_NULL:
      return Value();
    // Text and blobs both land here. The text call comes before the byte count, since it may
    // convert the column and change its length; the explicit length keeps embedded zero bytes.
    default: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, coluna));
      if (t == nullptr) return Value();
      return Value(std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, coluna))));
    }
  }
}

Value lerColuna(sqlite3_stmt* s, int coluna, const Campo& campo) {
  Value guardado = comoGuardado(s, coluna);
  if (guardado.isNull() || campo.semTipo) return guardado;
  switch (campo.tipo) {
    case FieldKind::Integer: {
      if (guardado.kind() == Value::Kind::Integer) return guardado;
      return ouGuardado(guardado.toInt(), guardado);
    }
    case FieldKind::Real:
      if (guardado.kind() == Value::Kind::Real) return guardado;
      return ouGuardado(guardado.toDouble(), guardado);
    case FieldKind::Currency:
      // No shortcut by kind here: `comoGuardado` never yields Currency, so even a REAL must
      // convert.
      return ouGuardado(guardado.toMoney(), guardado);
    case FieldKind::Date:
      if (guardado.kind() != Value::Kind::Text) return guardado;  // a number is no day
      return ouGuardado(diaGuardado(guardado.toText()), guardado);
    case FieldKind::Boolean:
      return ouGuardado(guardado.toBool(), guardado);
    case FieldKind::Text:
      return guardado;
  }
  return guardado;
}

int ligar(sqlite3_stmt* s, int parametro, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return sqlite3_bind_null(s, parametro);
    case Value::Kind::Integer:
      return sqlite3_bind_int64(s, parametro, *v.toInt());
    case Value::Kind::Real:
      return sqlite3_bind_double(s, parametro, *v.toDouble());
    case Value::Kind::Currency:
      return sqlite3_bind_double(s, parametro, v.toMoney()->inReais());
    case Value::Kind::Boolean:
      return sqlite3_bind_int(s, parametro, *v.toBool() ? 1 : 0);
    case Value::Kind::Text:
    case Value::Kind::Date: {
      const std::string t = v.toText();
      // `t` dies on return, so SQLITE_TRANSIENT makes SQLite take its own copy.
      return sqlite3_bind_text64(s, parametro, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
  return SQLITE_MISUSE;
}

}  // namespace engine::detalhe
