#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/Day.h"
#include "engine/Money.h"

namespace engine {

enum class FieldKind { Integer, Real, Text, Currency, Date, Boolean };

// One field value of a row: null or one of the store's kinds.
class Value {
 public:
  enum class Kind { Null, Integer, Real, Text, Currency, Date, Boolean };

  Value() = default;
  Value(std::int64_t v) : v_(v) {}
  Value(int v) : v_(std::int64_t{v}) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(Money v) : v_(v) {}
  Value(Day v) : v_(v) {}
  Value(bool v) : v_(v) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }

  // Lenient readers: each accepts its own kind and the plain forms another tool may have
  // stored (an ISO "yyyy-mm-dd" text for a date, a REAL or INTEGER for money, 0/1 for yes/no).
  // nullopt for null or for a value that does not convert.
  std::optional<std::int64_t> toInt() const;
  std::optional<double> toDouble() const;
  std::optional<Money> toMoney() const;
  std::optional<Day> toDate() const;
  std::optional<bool> toBool() const;
  // Plain text, locale-free: "12", "33.3333", "2024-12-10", "1"/"0"; "" for null.
  std::string toText() const&;
  // The same, taking a text out rather than copying it.
  std::string toText() &&;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, std::int64_t, double, std::string, Money, Day, bool> v_;
};

}  // namespace engine
