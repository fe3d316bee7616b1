#pragma once

#include <string>

namespace ferramentas {

// Creates the program's tables and index in an existing, empty database on a PostgreSQL
// server, in one transaction. `conexao` is one libpq connection string (no password: libpq's
// password file supplies it). std::runtime_error, with nothing created, when the server cannot
// be reached or refuses, or when the database already has one of the program's tables.
void criarBancoNoServidor(const std::string& conexao);

}  // namespace ferramentas
