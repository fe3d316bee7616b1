#include <stdexcept>

#include "dados/Esquema.h"
#include "dados/EsquemaServidor.h"
#include "engine/Database.h"
#include "ferramentas/Servidor.h"

namespace ferramentas {
namespace {

std::unique_ptr<engine::Database> abrirServidor(const std::string& conexao) {
  return engine::OpenDatabase(engine::serverName(conexao));
}

bool temTabelaDoPrograma(const engine::Database& banco) {
  for (const char* tabela : dados::kTabelasDoPrograma)
    if (banco.hasTable(tabela)) return true;
  return false;
}

// Runs `corpo` in one transaction on the server: committed when it returns, else rolled back.
template <typename F>
auto numaTransacao(engine::Database& banco, F&& corpo) {
  banco.BeginTrans();
  try {
    auto resultado = corpo();
    banco.CommitTrans();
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

}  // namespace

void criarBancoNoServidor(const std::string& conexao) {
  const auto banco = abrirServidor(conexao);
  // The check and the creation in one transaction: two tools started at once cannot both
  // pass it (the second one's CREATE TABLE fails and rolls back).
  numaTransacao(*banco, [&] {
    if (temTabelaDoPrograma(*banco))
      throw std::runtime_error("o " + banco->path() +
                               " já tem as tabelas do programa; nada foi alterado");
    banco->execute(dados::esquemaServidorCompletoSql());
    return 0;
  });
}

int atualizarServidor(const std::string& conexao) {
  const auto banco = abrirServidor(conexao);
  return numaTransacao(*banco, [&] {
    if (!temTabelaDoPrograma(*banco))
      throw std::runtime_error("o " + banco->path() +
                               " não tem as tabelas do programa; crie-as com --servidor");
    // The version locked for the whole upgrade (the terminals still read it): a second tool
    // started at once waits here, then finds the database already up to date.
    banco->execute("LOCK TABLE zelmora_versao IN EXCLUSIVE MODE");
    const int versao = banco->schemaVersion();
    if (versao > dados::kVersaoDoEsquema)
      throw std::runtime_error("o " + banco->path() + " é da versão " + std::to_string(versao) +
                               ", e esta ferramenta só conhece até a versão " +
                               std::to_string(dados::kVersaoDoEsquema) + "; nada foi alterado");
    if (versao < dados::kVersaoDoEsquemaServidor)
      throw std::runtime_error("o " + banco->path() + " é da versão " + std::to_string(versao) +
                               ", anterior à primeira do servidor; nada foi alterado");
    if (versao < dados::kVersaoDoEsquema) banco->execute(dados::passosDoServidorSql(versao));
    return versao;
  });
}

}  // namespace ferramentas
