#include <stdexcept>

#include "ConexaoServidor.h"
#include "ferramentas/EsquemaServidor.h"
#include "ferramentas/Servidor.h"

namespace ferramentas {

std::string passosDoServidorSql(int versao) {
  std::string sql;
  for (const dados::PassoDeAtualizacao& passo : dados::passosDeAtualizacao())
    if (passo.paraVersao > versao && passo.sqlServidor) sql += passo.sqlServidor;
  return sql + "UPDATE zelmora_versao SET versao = " + std::to_string(dados::kVersaoDoEsquema) +
         ";\n";
}

std::string esquemaServidorCompletoSql() {
  return kEsquemaServidorSql + passosDoServidorSql(kVersaoDoEsquemaServidor);
}

void criarBancoNoServidor(const std::string& conexao) {
  const detalhe::ConexaoPg c = detalhe::conectar(conexao);
  // The check and the creation in one transaction: two tools started at once cannot both
  // pass it (the second one's CREATE TABLE fails and rolls back).
  detalhe::executar(c.get(), "BEGIN");
  if (detalhe::temTabelaDoPrograma(c.get())) {
    detalhe::executar(c.get(), "ROLLBACK");
    throw std::runtime_error("o " + detalhe::descrever(c.get()) +
                             " já tem as tabelas do programa; nada foi alterado");
  }
  try {
    detalhe::executar(c.get(), esquemaServidorCompletoSql());
    detalhe::executar(c.get(), "COMMIT");
  } catch (...) {
    PQclear(PQexec(c.get(), "ROLLBACK"));
    throw;
  }
}

}  // namespace ferramentas

namespace ferramentas {

int atualizarServidor(const std::string& conexao) {
  const detalhe::ConexaoPg c = detalhe::conectar(conexao);
  // The version row locked for the whole upgrade: a second tool started at once waits, then
  // finds the database already up to date.
  detalhe::executar(c.get(), "BEGIN");
  try {
    if (!detalhe::temTabelaDoPrograma(c.get()))
      throw std::runtime_error("o " + detalhe::descrever(c.get()) +
                               " não tem as tabelas do programa; crie-as com --servidor");
    const std::string lida =
        detalhe::valor(c.get(), "SELECT versao FROM zelmora_versao FOR UPDATE");
    const int versao = lida.empty() ? 0 : std::stoi(lida);
    if (versao > dados::kVersaoDoEsquema)
      throw std::runtime_error("o " + detalhe::descrever(c.get()) + " é da versão " +
                               std::to_string(versao) + ", e esta ferramenta só conhece até a " +
                               "versão " + std::to_string(dados::kVersaoDoEsquema) +
                               "; nada foi alterado");
    if (versao < kVersaoDoEsquemaServidor)
      throw std::runtime_error("o " + detalhe::descrever(c.get()) + " é da versão " +
                               std::to_string(versao) +
                               ", anterior à primeira do servidor; nada foi alterado");
    if (versao < dados::kVersaoDoEsquema) detalhe::executar(c.get(), passosDoServidorSql(versao));
    detalhe::executar(c.get(), "COMMIT");
    return versao;
  } catch (...) {
    PQclear(PQexec(c.get(), "ROLLBACK"));
    throw;
  }
}

}  // namespace ferramentas
