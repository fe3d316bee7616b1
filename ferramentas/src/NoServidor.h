#pragma once

#include <memory>
#include <string>

#include "engine/Database.h"
#include "engine/EngineError.h"
#include "ferramentas/Servidor.h"

// What the tools do on a PostgreSQL server, through the engine's own connection.
namespace ferramentas::detalhe {

// The server `conexao` names (one libpq connection string, without a password).
std::unique_ptr<engine::Database> abrirServidor(const std::string& conexao);

bool temTabelaDoPrograma(const engine::Database& banco);

// The first column of the first row of a read-only statement, as plain text ("" for none or
// null).
std::string valorNoServidor(engine::Database& banco, const std::string& sql);

// Runs `corpo` in one transaction on the server: committed when it returns, else rolled back.
template <typename F>
auto numaTransacao(engine::Database& banco, F&& corpo) {
  banco.BeginTrans();
  try {
    auto resultado = corpo();
    try {
      banco.CommitTrans();
    } catch (const engine::EngineError& e) {
      if (e.code() == engine::EngineError::kConnectionLost) throw ConfirmacaoIncerta(e.what());
      throw;
    }
    return resultado;
  } catch (...) {
    if (banco.inTransaction()) {
      try {
        banco.Rollback();
      } catch (...) {  // the connection is lost: the server dropped the transaction itself
      }
    }
    throw;
  }
}

}  // namespace ferramentas::detalhe
