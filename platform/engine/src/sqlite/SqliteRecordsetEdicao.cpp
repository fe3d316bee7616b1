/*
 * Writes single rows of a recordset back to their SQLite table: the pending new row, the edited
 * row, or the removal of one. The writing statements run inside conexao_->gravar, and update and
 * delete first re-read the row there with conferirNaGravacao, so the comparison and the change
 * belong to one transaction. An insert has no stored row to compare and only picks its key there.
 * Failures leave the lambda as exceptions.
 */
#include "ChaveNova.h"
#include "Conversao.h"
#include "Erros.h"
#include "SqliteRecordset.h"
#include "ValoresSqlite.h"

namespace engine::detalhe {

std::int64_t SqliteRecordset::inserirPendente() {
  // The key is chosen in the write transaction (?1), not left to the store.
  std::string colunas = tabela_->colunaRowid, valores = "?1";
  // Points into pendente_, which must stay unchanged until the values are bound. Entry i goes to
  // parameter i + 2, as ?1 is the key: with only field C set, the text is INSERT INTO "T" (rowid,
  // "C") VALUES (?1, ?2).
  std::vector<const Value*> parametros;
  for (std::size_t i = 0; i < tabela_->campos.size(); ++i) {
    // Fields never set are left out, so the table's defaults apply (Pagou starts as 0).
    if (!alterado_[i] || tabela_->campos[i].ehChave) continue;
    colunas += ", " + entreAspas(tabela_->campos[i].nome);
    parametros.push_back(&pendente_[i]);
    valores += ", ?" + std::to_string(parametros.size() + 1);
  }
  const std::string sql =
      "INSERT INTO " + entreAspas(tabela_->nome) + " (" + colunas + ") VALUES (" + valores + ")";
  std::int64_t chave = 0;
  conexao_->gravar([&] {
    const ComandoGuardado comando = conexao_->guardado(sql);
    sqlite3_stmt* insere = comando.get();
    ReiniciaAoSair reinicia(insere);
    const std::optional<std::int64_t> ultima =
        chaves_.empty() ? std::nullopt : std::optional(chaves_.back());
    sqlite3_bind_int64(insere, 1, chaveNova(*conexao_, *tabela_, ultima));
    for (std::size_t i = 0; i < parametros.size(); ++i) {
      const int rc = ligar(insere, static_cast<int>(i) + 2, *parametros[i]);
      if (rc != SQLITE_OK) conexao_->falhar(rc);
    }
    conexao_->executarAteOFim(insere);
    // Must be read before the connection inserts anything else, which would replace this value.
    chave = sqlite3_last_insert_rowid(conexao_->db());
  });
  return chave;
}

void SqliteRecordset::gravarEdicao() {
  std::string atribuicoes;
  std::vector<const Value*> parametros;
  for (std::size_t i = 0; i < tabela_->campos.size(); ++i) {
    // The key is left out of the SET list: the WHERE finds the row by it.
    if (!alterado_[i] || tabela_->campos[i].ehChave) continue;
    if (!atribuicoes.empty()) atribuicoes += ", ";
    atribuicoes += entreAspas(tabela_->campos[i].nome) + " = ?";
    parametros.push_back(&pendente_[i]);
  }
  // With nothing changed there is nothing to write, but a row deleted meanwhile still must not
  // pass for saved.
  if (atribuicoes.empty()) {
    if (!lerLinha(chaveEmEdicao_)) throw linhaExcluida();
    return;
  }
  const std::string sql = "UPDATE " + entreAspas(tabela_->nome) + " SET " + atribuicoes +
                          " WHERE " + tabela_->colunaRowid + " = ?";
  conexao_->gravar([&] {
    // An empty mask compares every field. Otherwise only the altered ones count, so another
    // program's change to a different field does not block this write, and survives it.
    conferirNaGravacao(chaveEmEdicao_, lidaParaEdicao_,
                       linhaInteira_ ? std::vector<bool>{} : alterado_);
    const ComandoGuardado comando = conexao_->guardado(sql);
    sqlite3_stmt* atualiza = comando.get();
    ReiniciaAoSair reinicia(atualiza);
    // SQLite numbers plain ? marks from left to right: with two assignments the values take 1 and
    // 2, and n ends at 3, the key's place.
    int n = 1;
    for (const Value* v : parametros) {
      const int rc = ligar(atualiza, n++, *v);
      if (rc != SQLITE_OK) conexao_->falhar(rc);
    }
    sqlite3_bind_int64(atualiza, n, chaveEmEdicao_);
    conexao_->executarAteOFim(atualiza);
    // A matched row counts even when its new values equal the old, so zero means that no row has
    // this key.
    if (sqlite3_changes(conexao_->db()) == 0) throw linhaExcluida();
  });
}

void SqliteRecordset::excluirLinha(std::int64_t chave, const std::vector<Value>& mostrada) {
  const std::string sql =
      "DELETE FROM " + entreAspas(tabela_->nome) + " WHERE " + tabela_->colunaRowid + " = ?1";
  conexao_->gravar([&] {
    // A delete takes the whole row, so every field must still be as it was shown.
    conferirNaGravacao(chave, mostrada, {});
    const ComandoGuardado comando = conexao_->guardado(sql);
    sqlite3_stmt* exclui = comando.get();
    ReiniciaAoSair reinicia(exclui);
    sqlite3_bind_int64(exclui, 1, chave);
    conexao_->executarAteOFim(exclui);
    if (sqlite3_changes(conexao_->db()) == 0) throw linhaExcluida();
  });
}

void SqliteRecordset::conferirNaGravacao(std::int64_t chave, const std::vector<Value>& lida,
                                         const std::vector<bool>& conferir) const {
  // Whatever is found, the set shows the row as stored now once the caller lets it go.
  const std::optional<std::vector<Value>> guardada = lerLinha(chave);
  if (!guardada) {
    esquecerLeituras();
    throw linhaExcluida();
  }
  // Rows of different sizes are unequal at once, which keeps the loop from indexing past the
  // stored row. A mask that is not empty needs an entry for each field of `lida`.
  bool igual = guardada->size() == lida.size();
  for (std::size_t i = 0; igual && i < lida.size(); ++i)
    if (conferir.empty() || conferir[i]) igual = (*guardada)[i] == lida[i];
  // A query's row that left it (an instalment paid by another copy) was changed, whatever
  // this set had read of it.
  if (!igual || !aindaNaConsulta(chave)) {
    esquecerLeituras();
    throw linhaAlterada();
  }
}

bool SqliteRecordset::aindaNaConsulta(std::int64_t chave) const {
  if (!consulta_) return true;
  const ComandoGuardado comando =
      comandoComAFonte("SELECT 1 FROM " + entreAspas(tabela_->nome) + " WHERE ",
                       " AND " + tabela_->colunaRowid + " = :chave");
  sqlite3_stmt* s = comando.get();
  ReiniciaAoSair reinicia(s);
  // The condition's own parameters come first, so the key's number depends on the query and is
  // looked up by name.
  sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":chave"), chave);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) conexao_->falhar(rc);
  return false;
}

}  // namespace engine::detalhe
