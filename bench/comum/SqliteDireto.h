#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

// The baseline: the same work done with a bare sqlite3 connection and prepared statements,
// nothing of ours in between.
namespace bancada {

class ConexaoDireta {
 public:
  // Read-write, with the durability the program writes with: WAL (the file's own mode) and
  // synchronous FULL.
  explicit ConexaoDireta(const std::string& caminho);
  ~ConexaoDireta();
  ConexaoDireta(const ConexaoDireta&) = delete;
  ConexaoDireta& operator=(const ConexaoDireta&) = delete;

  sqlite3* db() const { return db_; }
  void executar(const char* sql);

 private:
  sqlite3* db_ = nullptr;
};

class ComandoDireto {
 public:
  ComandoDireto(const ConexaoDireta& conexao, std::string_view sql);
  ~ComandoDireto();
  ComandoDireto(const ComandoDireto&) = delete;
  ComandoDireto& operator=(const ComandoDireto&) = delete;

  // true while there is a row; throws on an error.
  bool passo();
  void reiniciar() { sqlite3_reset(stmt_); }
  void executarAteOFim();

  void ligar(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void ligar(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
  void ligar(int i, std::string_view v) {
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }

  std::int64_t inteiro(int coluna) const { return sqlite3_column_int64(stmt_, coluna); }
  std::string_view texto(int coluna) const;
  int colunas() const { return sqlite3_column_count(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace bancada
