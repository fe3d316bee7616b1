#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CondicaoSql.h"
#include "Conexao.h"
#include "Esquema.h"
#include "RecordsetPorChaves.h"

namespace engine::detalhe {

// The dynaset over one SQLite table: the keys in a compact vector, the current row read by
// key with a statement prepared once. A whole table opens without its keys (the program holds
// some open for its whole run that nothing ever walks): only its ends and first row are read
// then, and the keys when something first moves in it or asks for its count or position.
class SqliteRecordset final : public RecordsetPorChaves {
 public:
  // `condicao`: a query's; none for a whole table. Either way the keys are in key order.
  SqliteRecordset(std::shared_ptr<Conexao> conexao, std::shared_ptr<const Tabela> tabela,
                  const std::optional<Condition>& condicao);

  void FindFirst(const Condition& condition) override;

 private:
  std::string quemNumeraAsLinhas() const override { return "arquivo de dados"; }

  void abrirSemChaves();
  void garantirChaves() const override;
  void lerChaves() const;
  void guardarAdiante(sqlite3_stmt* s, std::int64_t chave) const;
  ComandoGuardado comandoComAFonte(const std::string& antes, const std::string& depois) const;
  void montarLeitura();
  std::optional<std::vector<Value>> lerLinha(std::int64_t chave) const override;
  std::vector<Value> lerCampos(sqlite3_stmt* s, int primeira) const;
  void guardarLinhaAtual(std::int64_t chave) const;
  void espiarEmBloco(long posicao) const override;

  std::optional<long> procurar(const Condition& condicao) const;

  std::int64_t inserirPendente() override;
  void gravarEdicao() override;
  void excluirLinha(std::int64_t chave, const std::vector<Value>& mostrada) override;
  // Inside the write transaction: the stored row still as `lida` in the fields `conferir`
  // marks (every field when empty), and still in the query. kRowDeleted or kRowChanged.
  void conferirNaGravacao(std::int64_t chave, const std::vector<Value>& lida,
                          const std::vector<bool>& conferir) const;
  bool aindaNaConsulta(std::int64_t chave) const;

  std::shared_ptr<Conexao> conexao_;
  // A query's condition as SQL, its values bound first in every statement that holds it; the
  // same text for every client's open instalments, so prepared once for the connection.
  std::optional<CondicaoSql> consulta_;

  mutable std::int64_t versaoEspiada_ = -1;  // the file's data version when they were read
};

}  // namespace engine::detalhe
