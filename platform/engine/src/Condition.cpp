/*
 * Builds search conditions as trees: a leaf holds an operator with at most one field and one
 * value, and && and || join two trees under a new node. Nothing is evaluated here.
 */
#include "engine/Condition.h"

namespace engine {

Condition Condition::comparison(Op op, std::string field, Value value) {
  Condition c(op);
  c.field_ = std::move(field);
  c.value_ = std::move(value);
  return c;
}

Condition Condition::equals(std::string field, Value value) {
  return comparison(Op::Equals, std::move(field), std::move(value));
}
Condition Condition::atLeast(std::string field, Value value) {
  return comparison(Op::AtLeast, std::move(field), std::move(value));
}
Condition Condition::below(std::string field, Value value) {
  return comparison(Op::Below, std::move(field), std::move(value));
}

// The text is kept as given, neither folded nor escaped, so whatever reads the tree must do that.
Condition Condition::contains(std::string field, std::string text) {
  Condition c(Op::Contains);
  c.field_ = std::move(field);
  c.value_ = Value(std::move(text));
  return c;
}

Condition Condition::never() { return Condition(Op::Never); }

// Being overloaded, it does not short-circuit: both sides are built first. a && b && c nests as (a
// && b) && c.
Condition operator&&(Condition a, Condition b) {
  Condition c(Condition::Op::And);
  c.left_ = std::make_shared<const Condition>(std::move(a));
  c.right_ = std::make_shared<const Condition>(std::move(b));
  return c;
}

Condition operator||(Condition a, Condition b) {
  Condition c(Condition::Op::Or);
  c.left_ = std::make_shared<const Condition>(std::move(a));
  c.right_ = std::make_shared<const Condition>(std::move(b));
  return c;
}

}  // namespace engine
