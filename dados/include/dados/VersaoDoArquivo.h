#pragma once

#include <string>

namespace dados {

// The schema version a data file carries (its PRAGMA user_version), read without writing to
// it. std::runtime_error when the file cannot be opened or is not a database.
int versaoDoArquivo(const std::string& caminho);

}  // namespace dados
