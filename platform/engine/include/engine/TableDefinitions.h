#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Value.h"

namespace engine {

// What a program knows of its own tables better than a file does: a file made by hand or by
// another tool may declare a date as TEXT, a yes/no as INTEGER, a key without AUTOINCREMENT.
// Names are matched without regard to ASCII case; a table or field the file lacks is ignored.
struct TableDefinition {
  std::string table;
  // Fields whose kind holds whatever the file declares; the others keep their declared kind.
  std::vector<std::pair<std::string, FieldKind>> kinds;
  // Fields of other tables ({table, field}) that hold this table's keys and outlive the rows
  // they name: a new row's key is above every value in them, so that rows left behind by a
  // deleted row never pass to a new one.
  std::vector<std::pair<std::string, std::string>> references;
};

using TableDefinitions = std::vector<TableDefinition>;

}  // namespace engine
