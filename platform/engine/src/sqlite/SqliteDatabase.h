/*
 * Declares the engine's database over an SQLite connection: recordsets, statements, row appends,
 * integrity checks and whole-file copies go through one object. Table layouts are kept by name in
 * a map whose entries share ownership of a const Tabela. A recordset given such a pointer
 * therefore keeps its layout valid after the entry here is replaced.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "BancoSobConexao.h"
#include "Conexao.h"
#include "Esquema.h"
#include "arquivos/ArquivosDoPrograma.h"

namespace engine::detalhe {

class SqliteDatabase final : public BancoSobConexao<Conexao> {
 public:
  SqliteDatabase(const std::string& caminho, TableDefinitions definicoes);
  ~SqliteDatabase() override;

  std::unique_ptr<Recordset> OpenRecordset(const Query& query) override;
  void execute(std::string_view sql) override;
  int schemaVersion() const override;
  SqlDialect sqlDialect() const override { return SqlDialect::sqlite; }
  bool query(std::string_view sql, const std::vector<Value>& values, const OnRow& onRow,
             const KeepGoing& continuar) override;
  std::int64_t appendRows(std::string_view table, const std::vector<std::string>& fields,
                          const NextRow& nextRow) override;
  std::string checkIntegrity(const Progress& andamento) const override;
  std::string quickCheck(const Progress& andamento, std::stop_token parada) const override;
  void copyTo(const std::string& destino, const Progress& andamento) const override;
  void keepAsIs(const std::string& destino, const Progress& andamento) const override;
  void restoreFrom(const std::string& origem, const Progress& andamento) override;

 private:
  struct TabelaLida {
    std::shared_ptr<const Tabela> tabela;
    std::optional<unsigned> versaoDoArquivo;  // when its layout was last found current
  };

  std::shared_ptr<const Tabela> tabela(const std::string& nome);
  std::unique_ptr<Recordset> abrirConsulta(const Query& consulta);
  // Takes the entry by non-const reference, so the check can record a newer versaoDoArquivo in it.
  bool aindaAtual(TabelaLida& lida);

  // While it is open no save the user asks for goes over the file or what is kept beside it.
  arquivos::ArquivoDeDadosEmUso emUso_;
  TableDefinitions definicoes_;
  // Members are destroyed in reverse order: these layouts go first and emUso_ last of the three,
  // before the base class.
  std::map<std::string, TabelaLida> tabelas_;
};

}  // namespace engine::detalhe
