#include "Acrescimo.h"
#include "SqliteDatabase.h"
#include "ValoresSqlite.h"

namespace engine::detalhe {

// One prepared INSERT stepped per row, all in one write; inside BeginTrans under a savepoint,
// so that a refused row takes back only this call's rows.
std::int64_t SqliteDatabase::appendRows(std::string_view table,
                                        const std::vector<std::string>& fields,
                                        const NextRow& nextRow) {
  std::string sql =
      "INSERT INTO " + destinoDoAcrescimo(*tabela(std::string(table)), fields) + " VALUES (";
  for (std::size_t i = 0; i < fields.size(); ++i) sql += (i ? ", ?" : "?") + std::to_string(i + 1);
  sql += ")";
  std::int64_t linhas = 0;
  conexao_->gravar([&] {
    const bool externa = conexao_->emTransacao();
    if (externa) conexao_->executar("SAVEPOINT zel_acrescimo");
    try {
      const Comando insercao = conexao_->preparar(sql);
      Row linha;
      while (nextRow(linha)) {
        conferirLargura(linha, fields.size());
        for (std::size_t i = 0; i < linha.size(); ++i) {
          const int rc = ligar(insercao.get(), static_cast<int>(i) + 1, linha[i]);
          if (rc != SQLITE_OK) conexao_->falhar(rc);
        }
        conexao_->executarAteOFim(insercao.get());
        sqlite3_reset(insercao.get());
        ++linhas;
      }
      if (externa) conexao_->executar("RELEASE zel_acrescimo");
    } catch (...) {
      // A full disk or an I/O error may have rolled back the whole transaction already.
      if (externa && !sqlite3_get_autocommit(conexao_->db())) {
        sqlite3_exec(conexao_->db(), "ROLLBACK TO zel_acrescimo; RELEASE zel_acrescimo", nullptr,
                     nullptr, nullptr);
      }
      throw;
    }
  });
  return linhas;
}

}  // namespace engine::detalhe
