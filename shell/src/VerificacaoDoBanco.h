#pragma once

#include <stdexcept>
#include <string>

namespace engine {
class Database;
}

namespace shell {

// The data file opened but is not one the program can work with; the text names the file and
// what is wrong with it.
class ArquivoDeDadosInvalido : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Both tables with every field the windows read, and the instalments' first four fields in
// the order the instalment grid addresses them. Reads the schema only: the file is not changed.
void verificarTabelas(const engine::Database& db);

}  // namespace shell
