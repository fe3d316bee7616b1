#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Conexao.h"
#include "Esquema.h"
#include "Parametros.h"
#include "RecordsetPorChaves.h"

namespace engine::detalhe {

// The dynaset over one SQLite table: the keys in a compact vector, the current row read by
// key with a statement prepared once. A whole table opens without its keys (the program holds
// some open for its whole run that nothing ever walks): only its ends and first row are read
// then, and the keys when something first moves in it or asks for its count or position.
class SqliteRecordset final : public RecordsetPorChaves {
 public:
  // `condicao`: the WHERE of a query source; none for a whole table (keys in key order).
  SqliteRecordset(std::shared_ptr<Conexao> conexao, std::shared_ptr<const Tabela> tabela,
                  std::optional<std::string> condicao);

  Value Field(int index) const override;
  using Recordset::Field;

  void Edit() override;
  void Delete() override;

  void FindFirst(const Condition& condition) override;

  std::vector<Value> peekRow(long position) const override;

 private:
  std::string quemNumeraAsLinhas() const override { return "arquivo de dados"; }

  void abrirSemChaves();
  void garantirChaves() const override;
  void lerChaves() const;
  void guardarAdiante(sqlite3_stmt* s, std::int64_t chave) const;
  ComandoGuardado comandoComAFonte(const std::string& antes, const std::string& depois) const;
  void montarLeitura();
  bool vazio() const override;
  // The stored values of one row; nullopt when the row is gone from the store.
  std::optional<std::vector<Value>> lerLinha(std::int64_t chave) const;
  std::vector<Value> lerCampos(sqlite3_stmt* s, int primeira) const;
  const std::vector<Value>* linhaAtual() const;
  void guardarLinhaAtual(std::int64_t chave) const;
  void espiarEmBloco(long posicao) const;
  void esquecerLeituras() const override;

  std::optional<long> procurar(const Condition& condicao) const;

  std::int64_t inserirPendente() override;
  void gravarEdicao() override;
  // The row as this set last showed it: a grid's peeked values, else the current row's.
  std::optional<std::vector<Value>> linhaMostrada(std::int64_t chave) const;
  // Inside the write transaction: the stored row still as `lida` in the fields `conferir`
  // marks (every field when empty), and still in the query. kRowDeleted or kRowChanged.
  void conferirNaGravacao(std::int64_t chave, const std::vector<Value>& lida,
                          const std::vector<bool>& conferir) const;
  bool aindaNaConsulta(std::int64_t chave) const;

  std::shared_ptr<Conexao> conexao_;
  std::optional<std::string> condicao_;
  mutable CondicaoComParametros fonte_;   // condicao_ with its numbers as parameters
  mutable bool fonteComNumeros_ = false;  // they could not be taken out: a text used once

  mutable bool chavesLidas_ = false;
  // A whole table's ends when it was opened: its keys, read later, stop at the last one, so
  // rows added since are left out as they would have been had the keys been read then.
  std::optional<std::int64_t> primeiraChave_;
  std::optional<std::int64_t> ultimaChave_;

  mutable std::optional<std::int64_t> chaveLida_;
  mutable std::optional<std::vector<Value>> linhaLida_;
  // A query's rows of the lowest keys, read with its keys: walking a client's few open
  // instalments then costs no read transaction per row. Each is used once, when its row
  // becomes current.
  mutable std::vector<std::pair<std::int64_t, std::optional<std::vector<Value>>>> lidasAdiante_;
  mutable std::vector<std::pair<std::int64_t, std::optional<std::vector<Value>>>> espiadas_;
  mutable std::int64_t versaoEspiada_ = -1;  // the file's data version when they were read
};

}  // namespace engine::detalhe
