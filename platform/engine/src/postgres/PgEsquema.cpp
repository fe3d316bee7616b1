/*
 * Reads table layouts from the server's catalog. A name is first resolved to the server's
 * spelling, then its columns are read and the one serving as row key is told apart from the fields
 * shown.
 */
#include "PgEsquema.h"

#include "PgValores.h"

namespace engine::detalhe {
namespace {

struct Coluna {
  Campo campo;
  bool chavePrimaria = false;
};

// The name is matched exactly, so it must come as nomeDaTabela gives it; an unknown one yields an
// empty list. A key of two columns marks neither as primary.
std::vector<Coluna> colunas(PgConexao& conexao, const std::string& tabela) {
  const Resultado r = conexao.executar(
      "SELECT a.attname, a.atttypid, "
      "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary "
      "        AND i.indnatts = 1 AND i.indkey[0] = a.attnum) "
      "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
      "WHERE c.relname = $1 AND pg_table_is_visible(c.oid) AND a.attnum > 0 "
      "AND NOT a.attisdropped ORDER BY a.attnum",
      {tabela});
  std::vector<Coluna> lidas;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    Coluna c;
    c.campo.nome = PQgetvalue(r.get(), i, 0);
    c.campo.tipo = tipoDoServidor(static_cast<Oid>(std::stoul(PQgetvalue(r.get(), i, 1))));
    c.chavePrimaria = std::string_view(PQgetvalue(r.get(), i, 2)) == "t";
    c.campo.ehChave = c.chavePrimaria && c.campo.tipo == FieldKind::Integer;
    lidas.push_back(std::move(c));
  }
  return lidas;
}

// Both name and key count: a text column called rowid remains an ordinary field.
bool ehAChaveOculta(const Coluna& c) {
  return c.campo.ehChave && indiceDoCampo({c.campo}, kColunaChaveOculta) == 0;
}

}  // namespace

std::string nomeDaTabela(PgConexao& conexao, std::string_view nome) {
  const Resultado r = conexao.executar(
      "SELECT c.relname FROM pg_class c WHERE c.relkind IN ('r', 'p') "
      "AND pg_table_is_visible(c.oid) AND lower(c.relname) = lower($1) ORDER BY c.relname",
      {std::string(nome)});
  // The server's lower() may fold more than ASCII, so the engine's own comparison decides; of two
  // names differing only in case, the first in order wins.
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    Campo candidata{PQgetvalue(r.get(), i, 0)};
    if (indiceDoCampo({candidata}, nome) == 0) return candidata.nome;
  }
  return {};
}

std::vector<Campo> camposDe(PgConexao& conexao, const std::string& tabela) {
  std::vector<Campo> campos;
  for (Coluna& c : colunas(conexao, tabela)) {
    if (!ehAChaveOculta(c)) campos.push_back(std::move(c.campo));
  }
  return campos;
}

Tabela lerTabelaNoServidor(PgConexao& conexao, std::string_view nome) {
  Tabela t;
  t.nome = nomeDaTabela(conexao, nome);
  if (t.nome.empty()) {
    throw EngineError("A tabela \"" + std::string(nome) + "\" não existe no " + conexao.descricao(),
                      EngineError::kUnsupportedSource);
  }
  for (Coluna& c : colunas(conexao, t.nome)) {
    // Taken before the move below empties the field. An integer key "id" is both row key and
    // field; "rowid" is only the row key.
    if (c.campo.ehChave) t.colunaRowid = entreAspas(c.campo.nome);
    if (!ehAChaveOculta(c)) t.campos.push_back(std::move(c.campo));
  }
  if (t.colunaRowid.empty()) {
    throw EngineError("A tabela \"" + t.nome + "\" não tem a chave de linha que o programa usa",
                      EngineError::kUnsupportedSource);
  }
  return t;
}

}  // namespace engine::detalhe
