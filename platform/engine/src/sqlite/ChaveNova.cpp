#include "ChaveNova.h"

#include <algorithm>
#include <limits>

#include "TabelaDoArquivo.h"
#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

// The larger of `atual` and the whole number in the one column of the first row `c` gives.
std::int64_t maiorInteiro(Conexao& conexao, const Comando& c, std::int64_t atual) {
  const int rc = sqlite3_step(c.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) conexao.falhar(rc);
  if (rc == SQLITE_DONE || sqlite3_column_type(c.get(), 0) == SQLITE_NULL) return atual;
  return std::max(atual, static_cast<std::int64_t>(sqlite3_column_int64(c.get(), 0)));
}

std::int64_t maiorReferencia(Conexao& conexao, const std::string& tabela, const std::string& campo,
                             std::int64_t atual) {
  const std::string de = " FROM " + entreAspas(tabela);
  const std::string coluna = entreAspas(campo);
  // max() walks an index in one step; it is the answer unless the field holds text, which sorts
  // above every number: then each value is read as the number it starts with.
  Comando c = conexao.preparar("SELECT max(" + coluna + ")" + de);
  const int rc = sqlite3_step(c.get());
  if (rc != SQLITE_ROW) conexao.falhar(rc);
  switch (sqlite3_column_type(c.get(), 0)) {
    case SQLITE_NULL:
      return atual;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return std::max(atual, static_cast<std::int64_t>(sqlite3_column_int64(c.get(), 0)));
    default:
      return maiorInteiro(
          conexao, conexao.preparar("SELECT max(CAST(" + coluna + " AS INTEGER))" + de), atual);
  }
}

}  // namespace

std::int64_t chaveNova(Conexao& conexao, const Tabela& t, std::optional<std::int64_t> acimaDe) {
  std::int64_t maior = maiorInteiro(
      conexao, conexao.preparar("SELECT max(" + t.colunaRowid + ") FROM " + entreAspas(t.nome)),
      std::max<std::int64_t>(acimaDe.value_or(0), 0));
  // Only a file with some AUTOINCREMENT table has the sequences' table.
  if (!nomeDaTabela(conexao, "sqlite_sequence").empty()) {
    Comando seq = conexao.preparar("SELECT seq FROM sqlite_sequence WHERE name = ?1");
    sqlite3_bind_text(seq.get(), 1, t.nome.data(), static_cast<int>(t.nome.size()),
                      SQLITE_TRANSIENT);
    maior = maiorInteiro(conexao, seq, maior);
  }
  for (const auto& [tabela, campo] : t.referencias) {
    maior = maiorReferencia(conexao, tabela, campo, maior);
  }
  if (maior == std::numeric_limits<std::int64_t>::max()) {
    throw EngineError("Não há mais códigos livres na tabela \"" + t.nome + "\"", SQLITE_FULL);
  }
  return maior + 1;
}

}  // namespace engine::detalhe
