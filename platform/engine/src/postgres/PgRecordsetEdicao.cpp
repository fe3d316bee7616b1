#include "Conversao.h"
#include "PgRecordset.h"
#include "PgValores.h"

namespace engine::detalhe {

std::int64_t PgRecordset::inserirPendente() {
  std::string colunas, valores;
  Parametros parametros;
  for (std::size_t i = 0; i < tabela_->campos.size(); ++i) {
    // Fields never set are left out, so the table's defaults apply (Pagou starts false).
    if (!alterado_[i] || tabela_->campos[i].ehChave) continue;
    if (!colunas.empty()) colunas += ", ", valores += ", ";
    colunas += entreAspas(tabela_->campos[i].nome);
    parametros.push_back(textoDoParametro(pendente_[i]));
    valores += "$" + std::to_string(parametros.size());
  }
  const std::string sql =
      "INSERT INTO " + entreAspas(tabela_->nome) +
      (colunas.empty() ? " DEFAULT VALUES" : " (" + colunas + ") VALUES (" + valores + ")") +
      " RETURNING " + tabela_->colunaRowid;
  const Resultado r = conexao_->gravar(sql, parametros);
  return std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
}

void PgRecordset::gravarEdicao() {
  // The query's own parameters come first: its condition is part of the check.
  Parametros parametros = fonte_.parametros;
  std::string atribuicoes;
  for (std::size_t i = 0; i < tabela_->campos.size(); ++i) {
    if (!alterado_[i] || tabela_->campos[i].ehChave) continue;
    if (!atribuicoes.empty()) atribuicoes += ", ";
    parametros.push_back(textoDoParametro(pendente_[i]));
    atribuicoes += entreAspas(tabela_->campos[i].nome) + " = $" + std::to_string(parametros.size());
  }
  // With nothing changed there is nothing to write, but a row deleted meanwhile still must not
  // pass for saved.
  if (atribuicoes.empty()) {
    if (!lerLinha(chaveEmEdicao_)) throw linhaExcluida();
    return;
  }
  parametros.push_back(std::to_string(chaveEmEdicao_));
  std::string sql = "UPDATE " + entreAspas(tabela_->nome) + " SET " + atribuicoes + " WHERE " +
                    tabela_->colunaRowid + " = $" + std::to_string(parametros.size());
  sql += condicaoDeConferencia(lidaParaEdicao_, linhaInteira_ ? std::vector<bool>{} : alterado_,
                               parametros);
  const Resultado r = conexao_->gravar(sql, parametros);
  if (std::string_view(PQcmdTuples(r.get())) == "0") recusarGravacao(chaveEmEdicao_);
}

std::string PgRecordset::condicaoDeConferencia(const std::vector<Value>& lida,
                                               const std::vector<bool>& conferir,
                                               Parametros& parametros) const {
  std::string sql;
  for (std::size_t i = 0; i < tabela_->campos.size() && i < lida.size(); ++i) {
    if (!conferir.empty() && !conferir[i]) continue;
    parametros.push_back(textoDoParametro(lida[i]));
    sql += " AND " + entreAspas(tabela_->campos[i].nome) + " IS NOT DISTINCT FROM $" +
           std::to_string(parametros.size());
  }
  // A query's row that left it (an instalment paid by another terminal) was changed, whatever
  // this set had read of it.
  if (ehConsulta_) sql += " AND (" + fonte_.sql + ")";
  return sql;
}

void PgRecordset::recusarGravacao(std::int64_t chave) const {
  // Whatever is found, the set shows the row as stored now once the caller lets it go.
  const bool existe = lerLinha(chave).has_value();
  esquecerLeituras();
  if (!existe) throw linhaExcluida();
  throw linhaAlterada();
}

void PgRecordset::excluirLinha(std::int64_t chave, const std::vector<Value>& mostrada) {
  Parametros parametros = fonte_.parametros;
  parametros.push_back(std::to_string(chave));
  std::string sql = "DELETE FROM " + entreAspas(tabela_->nome) + " WHERE " + tabela_->colunaRowid +
                    " = $" + std::to_string(parametros.size());
  sql += condicaoDeConferencia(mostrada, {}, parametros);
  const Resultado r = conexao_->gravar(sql, parametros);
  if (std::string_view(PQcmdTuples(r.get())) == "0") recusarGravacao(chave);
}

}  // namespace engine::detalhe
