/*
 * Builds client rows as one SQL script run in a single call, and prints Values for test failures.
 */
#include "BancoDeTeste.h"

#include <ostream>

namespace engine {

void PrintTo(const Value& v, std::ostream* os) {
  // Indexed by the kind's number, so the order must match Value::Kind.
  static const char* kTipos[] = {"nulo", "inteiro", "real", "texto", "moeda", "data", "sim/não"};
  *os << kTipos[static_cast<int>(v.kind())] << "(" << v.toText() << ")";
}

}  // namespace engine

namespace apoio {

std::string literal(const std::string& texto) {
  std::string s = "'";
  for (char c : texto) {
    // A quote is doubled to stay inside the literal: D'Ávila becomes 'D''Ávila'.
    if (c == '\'') s += '\'';
    s += c;
  }
  return s + "'";
}

void BancoDeTeste::inserirClientes(const std::vector<std::string>& nomes) {
  // One transaction for all the rows; an empty list gives just BEGIN;COMMIT;.
  std::string sql = "BEGIN;";
  for (const std::string& nome : nomes) {
    sql += "INSERT INTO \"tblClientes\" (\"Nome\", \"Cidade\") VALUES (" + literal(nome) +
           ", 'Recife');";
  }
  executarSql(caminho, sql + "COMMIT;");
}

}  // namespace apoio
