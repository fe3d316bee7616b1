#pragma once

#include <memory>
#include <string>

#include "engine/Value.h"

namespace engine {

// A FindFirst criterion, kept as a structure so that nothing typed by a user is ever pasted
// into SQL: every field name is checked against the result set's fields and every value bound.
class Condition {
 public:
  enum class Op { Equals, Contains, Never, And, Or };

  // field = value
  static Condition equals(std::string field, Value value);
  // the field's text holds `text` anywhere, letters compared without regard to case (all of
  // Unicode's simple case folding), every other character literal; null never matches, and an
  // empty `text` matches every non-null value.
  static Condition contains(std::string field, std::string text);
  // matches no row (a typed code that is not a whole number)
  static Condition never();
  friend Condition operator&&(Condition a, Condition b);
  friend Condition operator||(Condition a, Condition b);

  Op op() const { return op_; }
  const std::string& field() const { return field_; }  // Equals, Contains
  const Value& value() const { return value_; }        // Equals; Contains holds its text
  const Condition& left() const { return *left_; }     // And, Or
  const Condition& right() const { return *right_; }   // And, Or

 private:
  Condition(Op op) : op_(op) {}
  Op op_;
  std::string field_;
  Value value_;
  std::shared_ptr<const Condition> left_, right_;
};

}  // namespace engine
