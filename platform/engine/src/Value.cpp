/*
 * Converts a stored value to the type a caller asks for, switching on the kind it holds. A
 * conversion that makes no sense or would lose part of a whole number or an amount's cents in
 * toInt gives nullopt rather than an exception or a guess. Only toText has an answer for each
 * kind, with empty text for null.
 */
#include "engine/Value.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Datas.h"
#include "Decimal.h"

namespace engine {
namespace {

std::optional<std::int64_t> inteiroExato(double v) {
  // The limit stays just under 2^63, about 9.22e18, because casting a double beyond the integer's
  // range is undefined. So 3.0 gives 3, while 3.5, infinity and NaN give nullopt.
  if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) >= 9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

std::optional<bool> boolDeTexto(std::string_view texto) {
  texto = detalhe::semBrancos(texto);
  std::string minusculo(texto);
  for (char& c : minusculo) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Only these spellings count, in any ASCII case: "TRUE" is true, but "2" is nullopt, although
  // the integer 2 is true in toBool.
  if (minusculo == "1" || minusculo == "-1" || minusculo == "true") return true;
  if (minusculo == "0" || minusculo == "false") return false;
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> Value::toInt() const {
  switch (kind()) {
    case Kind::Integer:
      return std::get<std::int64_t>(v_);
    case Kind::Real:
      return inteiroExato(std::get<double>(v_));
    case Kind::Text: {
      const auto v = detalhe::inteiroDeTexto(std::get<std::string>(v_));
      if (!v) return std::nullopt;
      return static_cast<std::int64_t>(*v);
    }
    case Kind::Currency: {
      const std::int64_t d = std::get<Money>(v_).tenThousandths();
      // Only whole amounts convert: 30000 ten-thousandths give 3, while 25000, which is 2.50, give
      // nullopt. The remainder test works for negative amounts too.
      if (d % Money::kScale != 0) return std::nullopt;
      return d / Money::kScale;
    }
    case Kind::Boolean:
      return std::get<bool>(v_) ? 1 : 0;
    case Kind::Null:
    case Kind::Date:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<double> Value::toDouble() const {
  switch (kind()) {
    case Kind::Integer:
      return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::Real:
      return std::get<double>(v_);
    case Kind::Text:
      return detalhe::doubleDeTexto(std::get<std::string>(v_));
    case Kind::Currency:
      return std::get<Money>(v_).inReais();
    case Kind::Boolean:
      return std::get<bool>(v_) ? 1.0 : 0.0;
    case Kind::Null:
    case Kind::Date:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Money> Value::toMoney() const {
  switch (kind()) {
    case Kind::Currency:
      return std::get<Money>(v_);
    case Kind::Integer: {
      const std::int64_t v = std::get<std::int64_t>(v_);
      constexpr std::int64_t kMaximo = std::numeric_limits<std::int64_t>::max() / Money::kScale;
      // Checked before multiplying, since signed overflow is undefined. With a scale of 10000 the
      // largest whole amount is 922337203685477, on either side of zero.
      if (v > kMaximo || v < -kMaximo) return std::nullopt;
      return Money::fromTenThousandths(v * Money::kScale);
    }
    case Kind::Real:
      return Money::fromReais(std::get<double>(v_));
    case Kind::Text: {
      const std::string& texto = std::get<std::string>(v_);
      // The exact reading comes first because going through a double can round; the double is
      // tried only when this one gives nothing.
      if (auto exato = detalhe::moedaGuardada(texto)) return exato;
      const auto v = detalhe::doubleDeTexto(texto);
      if (!v) return std::nullopt;
      return Money::fromReais(*v);
    }
    case Kind::Null:
    case Kind::Date:
    case Kind::Boolean:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Day> Value::toDate() const {
  switch (kind()) {
    case Kind::Date:
      return std::get<Day>(v_);
    case Kind::Text:
      return detalhe::diaDeIso(std::get<std::string>(v_));
    default:
      return std::nullopt;
  }
}

std::optional<bool> Value::toBool() const {
  switch (kind()) {
    case Kind::Boolean:
      return std::get<bool>(v_);
    case Kind::Integer:
      return std::get<std::int64_t>(v_) != 0;
    case Kind::Real: {
      const double v = std::get<double>(v_);
      // NaN compares unequal to 0.0 and would otherwise come out as true.
      if (std::isnan(v)) return std::nullopt;
      return v != 0.0;
    }
    case Kind::Text:
      return boolDeTexto(std::get<std::string>(v_));
    default:
      return std::nullopt;
  }
}

// For a value about to be discarded: its text is moved out instead of copied, so the value's own
// text must not be relied on afterwards.
std::string Value::toText() && {
  if (kind() == Kind::Text) return std::move(std::get<std::string>(v_));
  return std::as_const(*this).toText();
}

std::string Value::toText() const& {
  switch (kind()) {
    case Kind::Null:
      return {};
    case Kind::Integer:
      return std::to_string(std::get<std::int64_t>(v_));
    case Kind::Real: {
      const double v = std::get<double>(v_);
      // Infinities and NaN are named here, so textoDeDouble is given finite numbers only.
      if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
      char buffer[512];
      return std::string(detalhe::textoDeDouble(v, buffer));
    }
    case Kind::Text:
      return std::get<std::string>(v_);
    case Kind::Currency:
      return std::get<Money>(v_).text();
    case Kind::Date:
      return isoDate(std::get<Day>(v_));
    case Kind::Boolean:
      // The same digits boolDeTexto accepts, so a boolean written as text reads back unchanged
      // through toBool.
      return std::get<bool>(v_) ? "1" : "0";
  }
  return {};
}

}  // namespace engine
