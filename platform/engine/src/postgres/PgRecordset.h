#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Esquema.h"
#include "PgCondicao.h"
#include "PgConexao.h"
#include "RecordsetPorChaves.h"

namespace engine::detalhe {

// The dynaset over one server table: the keys read once in key order (a whole table's when
// first needed, between its first and last key at opening), the current row read by key with
// a statement prepared once per connection.
class PgRecordset final : public RecordsetPorChaves {
 public:
  // `condicao`: a query's; none for a whole table. Either way the keys are in key order.
  PgRecordset(std::shared_ptr<PgConexao> conexao, std::shared_ptr<const Tabela> tabela,
              const std::optional<Condition>& condicao);

  void FindFirst(const Condition& condition) override;

 private:
  std::string quemNumeraAsLinhas() const override { return "banco de dados"; }

  void lerChaves() const;
  // A whole table opens on its first row and notes its last key; the keys in between are read
  // by garantirChaves, before anything that needs them.
  void abrirSemChaves();
  void garantirChaves() const override;
  std::string colunas() const;
  std::string ondeDaFonte() const;  // " WHERE (...)" or ""
  std::vector<Value> linhaDe(const PGresult* r, int linha, int primeiraColuna) const;
  std::optional<std::vector<Value>> lerLinha(std::int64_t chave) const override {
    return lerLinha(chave, false);
  }
  // With `travar`, the row stays locked until the transaction ends.
  std::optional<std::vector<Value>> lerLinha(std::int64_t chave, bool travar) const;
  // Inside BeginTrans the row stays locked until CommitTrans: another terminal's Edit of it
  // waits, then reads what this one wrote (a payment is never made twice).
  std::optional<std::vector<Value>> lerLinhaParaEditar(std::int64_t chave) const override {
    return lerLinha(chave, conexao_->emTransacao());
  }
  void espiarEmBloco(long posicao) const override;

  // The position of the first row that meets `condicao`; for a condition the server decides
  // alone, that row's fields come in the same statement, into `linha`.
  std::optional<long> procurar(const Condition& condicao,
                               std::optional<std::vector<Value>>& linha) const;

  std::int64_t inserirPendente() override;
  void gravarEdicao() override;
  void excluirLinha(std::int64_t chave, const std::vector<Value>& mostrada) override;
  // " AND <field> IS NOT DISTINCT FROM $n..." for the fields `conferir` marks (all when
  // empty), and the query's own condition: a write made in one statement only when the stored
  // row is still as `lida` and still in the query. Its values go to `parametros`.
  std::string condicaoDeConferencia(const std::vector<Value>& lida,
                                    const std::vector<bool>& conferir,
                                    Parametros& parametros) const;
  // After a checked write touched no row: kRowDeleted or kRowChanged.
  [[noreturn]] void recusarGravacao(std::int64_t chave) const;

  std::shared_ptr<PgConexao> conexao_;
  std::optional<Condition> condicao_;  // a query's, none for a whole table
  SqlDoServidor fonte_;                // condicao_ for the server, its values as $1, $2...
  FiltroDoServidor filtro_;            // how fonte_ was made: whether it is exact
  bool ehConsulta_ = false;
  std::string sqlDaLinha_;
};

}  // namespace engine::detalhe
