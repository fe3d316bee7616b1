/*
 * Reads a table's layout out of the SQLite file itself. lerTabela resolves the name to its stored
 * spelling, reads the columns with camposDe and finds a name that reaches the rowid;
 * aplicarDefinicoes then lays the program's field kinds and references over that result, so it
 * needs the name and fields already filled. An unknown table is an empty name from nomeDaTabela
 * but an EngineError from lerTabela.
 */
#include "TabelaDoArquivo.h"

#include <algorithm>

#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

std::string textoDaColuna(sqlite3_stmt* s, int coluna) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, coluna));
  // An SQL NULL becomes an empty string. The byte count is asked for after the text, so that it
  // measures the UTF-8 form just returned.
  return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, coluna)))
           : std::string();
}

}  // namespace

std::string nomeDaTabela(const Conexao& conexao, std::string_view nome) {
  Comando c = conexao.preparar(
      "SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
  // The length is passed because a string_view need not end in a zero byte.
  sqlite3_bind_text(c.get(), 1, nome.data(), static_cast<int>(nome.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(c.get());
  if (rc == SQLITE_ROW) return textoDaColuna(c.get(), 0);
  if (rc != SQLITE_DONE) conexao.falhar(rc);
  return {};
}

std::vector<Campo> camposDe(const Conexao& conexao, const std::string& tabela) {
  Comando c = conexao.preparar("SELECT name, type, pk FROM pragma_table_info(?1)");
  sqlite3_bind_text(c.get(), 1, tabela.data(), static_cast<int>(tabela.size()), SQLITE_TRANSIENT);
  std::vector<Campo> campos;
  int colunasDaChave = 0;
  int rc;
  while ((rc = sqlite3_step(c.get())) == SQLITE_ROW) {
    Campo campo;
    campo.nome = textoDaColuna(c.get(), 0);
    const std::string declarado = textoDaColuna(c.get(), 1);
    campo.tipo = tipoDeclarado(declarado);
    campo.semTipo = declarado.empty();
    // Only "INTEGER PRIMARY KEY", spelt so, makes a column the rowid's other name.
    campo.ehChave = sqlite3_column_int(c.get(), 2) == 1 && maiusculasAscii(declarado) == "INTEGER";
    // pk is the column's place in the primary key, from 1, or 0 outside it. For PRIMARY KEY (a, b)
    // the count ends at 2, and the loop below clears ehChave on a: no column of a composite key
    // stands for the rowid.
    if (sqlite3_column_int(c.get(), 2) > 0) ++colunasDaChave;
    campos.push_back(std::move(campo));
  }
  if (rc != SQLITE_DONE) conexao.falhar(rc);
  for (Campo& campo : campos) {
    if (colunasDaChave != 1) campo.ehChave = false;
    if (campo.ehChave) campo.tipo = FieldKind::Integer;
  }
  return campos;
}

Tabela lerTabela(const Conexao& conexao, std::string_view nome) {
  Tabela t;
  t.nome = nomeDaTabela(conexao, nome);
  if (t.nome.empty()) {
    throw EngineError("A tabela \"" + std::string(nome) + "\" não existe no arquivo de dados",
                      EngineError::kUnsupportedSource);
  }
  t.campos = camposDe(conexao, t.nome);
  // An ordinary column with one of these names hides SQLite's own: a text field "RowId" makes the
  // choice fall on _rowid_. The key column may bear the name, since it holds the same value.
  for (const char* candidata : {"rowid", "_rowid_", "oid"}) {
    const bool escondida = std::any_of(t.campos.begin(), t.campos.end(), [&](const Campo& c) {
      return !c.ehChave && iguaisSemCaixaAscii(c.nome, candidata);
    });
    if (!escondida) {
      t.colunaRowid = candidata;
      break;
    }
  }
  sqlite3_stmt* teste = nullptr;
  const std::string sql = "SELECT " + t.colunaRowid + " FROM " + entreAspas(t.nome);
  // Preparing is test enough, with no row read: it fails on a WITHOUT ROWID table. `teste` is then
  // null, which sqlite3_finalize accepts.
  const bool temRowid = !t.colunaRowid.empty() && sqlite3_prepare_v2(conexao.db(), sql.c_str(), -1,
                                                                     &teste, nullptr) == SQLITE_OK;
  sqlite3_finalize(teste);
  if (!temRowid) {
    throw EngineError("A tabela \"" + t.nome + "\" não tem a chave de linha que o programa usa",
                      EngineError::kUnsupportedSource);
  }
  return t;
}

void aplicarDefinicoes(const Conexao& conexao, Tabela& t, const TableDefinitions& definicoes) {
  const auto definicao =
      std::find_if(definicoes.begin(), definicoes.end(),
                   [&](const TableDefinition& d) { return iguaisSemCaixaAscii(d.table, t.nome); });
  if (definicao == definicoes.end()) return;
  for (const auto& [nome, tipo] : definicao->kinds) {
    const int i = indiceDoCampo(t.campos, nome);
    if (i < 0) continue;
    Campo& campo = t.campos[static_cast<std::size_t>(i)];
    if (campo.ehChave) continue;  // numbered by the store: always a whole number
    campo.tipo = tipo;
    campo.semTipo = false;
  }
  for (const auto& [tabela, campo] : definicao->references) {
    const std::string outra = nomeDaTabela(conexao, tabela);
    if (outra.empty()) continue;
    const std::vector<Campo> campos = camposDe(conexao, outra);
    const int i = indiceDoCampo(campos, campo);
    // Both names are kept as the file spells them, not as the definition does.
    if (i >= 0) t.referencias.emplace_back(outra, campos[static_cast<std::size_t>(i)].nome);
  }
}

}  // namespace engine::detalhe
