#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ferramentas {

// Creates the program's tables and index in an existing, empty database on a PostgreSQL
// server, in one transaction. `conexao` is one libpq connection string (no password: libpq's
// password file supplies it). std::runtime_error, with nothing created, when the server cannot
// be reached or refuses, or when the database already has one of the program's tables.
void criarBancoNoServidor(const std::string& conexao);

// Brings the program's tables on the server up to the newest version, every step in one
// transaction (a failure or a lost connection leaves them as they were); nothing is written
// to a database already up to date. Returns the version it had. std::runtime_error, nothing
// changed, for a database without the program's tables or of a newer version. The server's
// copy before it is its administrator's (pg_dump), as every other copy of a server.
int atualizarServidor(const std::string& conexao);

// The server fell silent or went away at the very commit: what was sent may have been kept or
// not, and only the server can tell (the program's tables are there or not).
class ConfirmacaoIncerta : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ResumoDaMigracao {
  std::int64_t clientes = 0, parcelas = 0, pagamentos = 0;
  std::vector<std::string> conferencias;  // "clientes: 12", the same on both sides
};

// Copies the data file at `arquivoDeDados` (only read) into an empty database on the server,
// schema included, in one transaction: client and payment codes kept, the identities set past
// the highest the file ever gave; then compares counts and sums of both sides before
// committing. std::runtime_error, with the server database left empty, on any failure or
// difference.
ResumoDaMigracao migrarParaServidor(const std::string& arquivoDeDados, const std::string& conexao);

}  // namespace ferramentas
