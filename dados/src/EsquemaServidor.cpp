/*
 * Joins the server's schema steps above a given version into one script, ending with the stored
 * version's update.
 */
#include "dados/EsquemaServidor.h"

namespace dados {

std::string passosDoServidorSql(int versao) {
  std::string sql;
  for (const PassoDeAtualizacao& passo : passosDeAtualizacao())
    if (passo.paraVersao > versao && passo.sqlServidor) sql += passo.sqlServidor;
  return sql + "UPDATE zelmora_versao SET versao = " + std::to_string(kVersaoDoEsquema) + ";\n";
}

std::string esquemaServidorCompletoSql() {
  // The base text stands at kVersaoDoEsquemaServidor; only later steps follow.
  return kEsquemaServidorSql + passosDoServidorSql(kVersaoDoEsquemaServidor);
}

}  // namespace dados
