#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>

namespace ferramentas::detalhe {

struct FechaConexao {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using ConexaoPg = std::unique_ptr<PGconn, FechaConexao>;

// Connects with one libpq connection string; std::runtime_error naming the host and the
// database (never a password) when it cannot, or when the string holds a password.
ConexaoPg conectar(const std::string& conexao);
std::string descrever(PGconn* c);  // "banco "x" no servidor "y""

// Runs SQL without parameters (several statements allowed); std::runtime_error on failure.
void executar(PGconn* c, const std::string& sql);
// The first column of the first row of a query, as text ("" for none or null).
std::string valor(PGconn* c, const std::string& sql);

bool temTabelaDoPrograma(PGconn* c);

}  // namespace ferramentas::detalhe
