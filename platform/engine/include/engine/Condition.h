#pragma once

#include <memory>
#include <string>

#include "engine/Value.h"

namespace engine {

// Which rows a query lists and which row FindFirst looks for, kept as a structure so that
// nothing is ever pasted into SQL nor read back from it: every field name is checked against
// the table's fields and every value bound, converted to the field's kind (a value the kind
// cannot hold matches nothing).
class Condition {
 public:
  enum class Op { Equals, AtLeast, Below, Contains, Never, And, Or };

  // field = value (a null value: the field is null)
  static Condition equals(std::string field, Value value);
  // field >= value, field < value, as the store orders the field's kind (texts by their
  // bytes, as the program writes times: "2025-03-15 10:00:00"); null never matches.
  static Condition atLeast(std::string field, Value value);
  static Condition below(std::string field, Value value);
  // the field's text holds `text` anywhere, letters compared without regard to case (all of
  // Unicode's simple case folding), every other character literal; null never matches, and an
  // empty `text` matches every non-null value.
  static Condition contains(std::string field, std::string text);
  // matches no row (a typed code that is not a whole number)
  static Condition never();
  friend Condition operator&&(Condition a, Condition b);
  friend Condition operator||(Condition a, Condition b);

  Op op() const { return op_; }
  const std::string& field() const { return field_; }  // every Op but Never, And, Or
  const Value& value() const { return value_; }        // the same; Contains holds its text
  const Condition& left() const { return *left_; }     // And, Or
  const Condition& right() const { return *right_; }   // And, Or

 private:
  Condition(Op op) : op_(op) {}
  static Condition comparison(Op op, std::string field, Value value);
  Op op_;
  std::string field_;
  Value value_;
  std::shared_ptr<const Condition> left_, right_;
};

}  // namespace engine
