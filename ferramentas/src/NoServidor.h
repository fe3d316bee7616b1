#pragma once

#include <memory>
#include <string>

#include "engine/Database.h"
#include "engine/Transaction.h"

// What the tools do on a PostgreSQL server, through the engine's own connection.
namespace ferramentas::detalhe {

// The server `conexao` names (one libpq connection string, without a password).
std::unique_ptr<engine::Database> abrirServidor(const std::string& conexao);

bool temTabelaDoPrograma(const engine::Database& banco);

// The first column of the first row of a read-only statement, as plain text ("" for none or
// null).
std::string valorNoServidor(engine::Database& banco, const std::string& sql);

// Commits `transacao`; a connection lost or a server silent at that very moment is
// ConfirmacaoIncerta, since the server may have kept all of it.
void confirmar(engine::Transaction& transacao);

}  // namespace ferramentas::detalhe
