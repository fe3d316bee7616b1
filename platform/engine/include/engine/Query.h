#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Condition.h"

namespace engine {

// What a result set lists: the rows of one table, all of them or those that meet a condition,
// in key order. A value, never SQL text: each store writes its own statement from it.
struct Query {
  // Every row of `table` (a table's name converts to the query of its rows).
  Query(std::string table) : table(std::move(table)) {}
  Query(std::string_view table) : table(table) {}
  Query(const char* table) : table(table) {}
  Query(std::string table, Condition where) : table(std::move(table)), where(std::move(where)) {}
  Query(std::string_view table, Condition where) : table(table), where(std::move(where)) {}
  Query(const char* table, Condition where) : table(table), where(std::move(where)) {}

  std::string table;
  std::optional<Condition> where;
};

}  // namespace engine
