#include <stdexcept>

#include "NoServidor.h"
#include "dados/Esquema.h"
#include "dados/EsquemaServidor.h"
#include "engine/Database.h"
#include "engine/Transaction.h"
#include "ferramentas/Servidor.h"

namespace ferramentas {
using detalhe::abrirServidor;
using detalhe::temTabelaDoPrograma;

void criarBancoNoServidor(const std::string& conexao) {
  const auto banco = abrirServidor(conexao);
  // The check and the creation in one transaction: two tools started at once cannot both
  // pass it (the second one's CREATE TABLE fails and rolls back).
  engine::Transaction transacao(*banco);
  if (temTabelaDoPrograma(*banco))
    throw std::runtime_error("o " + banco->path() +
                             " já tem as tabelas do programa; nada foi alterado");
  banco->execute(dados::esquemaServidorCompletoSql());
  detalhe::confirmar(transacao);
}

int atualizarServidor(const std::string& conexao) {
  const auto banco = abrirServidor(conexao);
  engine::Transaction transacao(*banco);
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
  detalhe::confirmar(transacao);
  return versao;
}

}  // namespace ferramentas
