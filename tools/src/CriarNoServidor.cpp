#include <stdexcept>

#include "ConexaoServidor.h"
#include "ferramentas/EsquemaServidor.h"
#include "ferramentas/Servidor.h"

namespace ferramentas {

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
    detalhe::executar(c.get(), kEsquemaServidorSql);
    detalhe::executar(c.get(), "COMMIT");
  } catch (...) {
    PQclear(PQexec(c.get(), "ROLLBACK"));
    throw;
  }
}

}  // namespace ferramentas
