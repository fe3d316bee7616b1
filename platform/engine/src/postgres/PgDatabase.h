/*
 * Declares the Database that works on a server connection, with a cache of table layouts that
 * lives as long as the object.
 */
#pragma once

#include <map>
#include <memory>

#include "BancoSobConexao.h"
#include "Esquema.h"
#include "PgConexao.h"

namespace engine::detalhe {

class PgDatabase final : public BancoSobConexao<PgConexao> {
 public:
  explicit PgDatabase(const std::string& conexao);

  std::unique_ptr<Recordset> OpenRecordset(const Query& query) override;
  void execute(std::string_view sql) override;
  SqlDialect sqlDialect() const override { return SqlDialect::postgresql; }
  // False when onRow or continuar stopped the reading; a failure throws instead.
  bool query(std::string_view sql, const std::vector<Value>& values, const OnRow& onRow,
             const KeepGoing& continuar) override;
  std::int64_t appendRows(std::string_view table, const std::vector<std::string>& fields,
                          const NextRow& nextRow) override;
  bool hasWholeStoreCopies() const override { return false; }
  int schemaVersion() const override;

 private:
  // Shared, so that a recordset's layout stays valid even after this object and its cache are
  // gone.
  std::shared_ptr<const Tabela> tabela(const std::string& nome);
  // The program never changes a table's layout while it runs: read once per connection.
  std::map<std::string, std::shared_ptr<const Tabela>> tabelas_;
};

}  // namespace engine::detalhe
