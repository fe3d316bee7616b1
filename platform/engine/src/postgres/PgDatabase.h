#pragma once

#include <map>
#include <memory>

#include "Esquema.h"
#include "PgConexao.h"
#include "engine/Database.h"

namespace engine::detalhe {

class PgDatabase final : public Database {
 public:
  explicit PgDatabase(const std::string& conexao);
  ~PgDatabase() override;

  std::unique_ptr<Recordset> OpenRecordset(const Query& query) override;
  void BeginTrans() override;
  void CommitTrans() override;
  void Rollback() override;
  bool inTransaction() const override;
  bool hasTable(std::string_view table) const override;
  std::vector<std::string> fieldNames(std::string_view table) const override;
  // How messages name the store: the database and the host, never the password.
  const std::string& path() const override;
  void execute(std::string_view sql) override;
  SqlDialect sqlDialect() const override { return SqlDialect::postgresql; }
  bool query(std::string_view sql, const std::vector<Value>& values, const OnRow& onRow,
             const KeepGoing& continuar) override;
  std::int64_t appendRows(std::string_view table, const std::vector<std::string>& fields,
                          const NextRow& nextRow) override;
  bool hasWholeStoreCopies() const override { return false; }
  int schemaVersion() const override;

 private:
  std::shared_ptr<const Tabela> tabela(const std::string& nome);

  std::shared_ptr<PgConexao> conexao_;
  // The program never changes a table's layout while it runs: read once per connection.
  std::map<std::string, std::shared_ptr<const Tabela>> tabelas_;
};

}  // namespace engine::detalhe
