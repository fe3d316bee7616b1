/*
 * Carries values between PostgreSQL's text format and Value, in both directions. A column's type
 * oid picks the field kind, that kind decides how a result cell is parsed, and a Value bound to a
 * statement goes back out as text.
 */
#include "PgValores.h"

#include <cmath>

#include "Conversao.h"
#include "Datas.h"
#include "Decimal.h"

namespace engine::detalhe {
namespace {

// pg_type's oids of the built-in types the program's fields use.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
              kData = 1082, kNumeric = 1700;

}  // namespace

FieldKind tipoDoServidor(Oid tipo) {
  switch (tipo) {
    case kBool:
      return FieldKind::Boolean;
    case kInt2:
    case kInt4:
    case kInt8:
      return FieldKind::Integer;
    case kFloat4:
    case kFloat8:
      return FieldKind::Real;
    case kData:
      return FieldKind::Date;
    case kNumeric:
      return FieldKind::Currency;
    default:
      return FieldKind::Text;
  }
}

Value lerValor(const PGresult* r, int linha, int coluna, const Campo& campo) {
  // Tested before the text is read: libpq hands back an empty string for a null, which would
  // otherwise pass for an empty text.
  if (PQgetisnull(r, linha, coluna)) return Value();
  const std::string_view texto(PQgetvalue(r, linha, coluna),
                               static_cast<std::size_t>(PQgetlength(r, linha, coluna)));
  switch (campo.tipo) {
    case FieldKind::Integer:
      if (auto i = inteiroDeTexto(texto)) return Value(static_cast<std::int64_t>(*i));
      break;
    case FieldKind::Real:
      if (auto d = doubleDeTexto(texto)) return Value(*d);
      break;
    case FieldKind::Currency:
      if (auto m = moedaDeDecimal(texto)) return Value(*m);
      break;
    case FieldKind::Date:
      if (auto d = diaDeIso(texto)) return Value(*d);
      break;
    case FieldKind::Boolean:
      // The server writes a boolean as "t" or "f".
      return Value(texto == "t");
    case FieldKind::Text:
      break;
  }
  // Reached by text fields and by a cell that does not parse as its field's kind, so its content
  // is kept as text instead of turning into null.
  return Value(std::string(texto));
}

std::optional<std::string> textoDoParametro(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return std::nullopt;
    case Value::Kind::Boolean:
      return *v.toBool() ? "true" : "false";
    case Value::Kind::Real: {
      // The returned string owns its copy of the digits, since the buffer ends with this block.
      char buffer[512];
      return std::string(textoDeDouble(*v.toDouble(), buffer));
    }
    default:
      return v.toText();
  }
}

}  // namespace engine::detalhe
