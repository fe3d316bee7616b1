/*
 * Wraps the SQLite C calls so that destructors release the handles and error codes become
 * exceptions carrying SQLite's message. A statement is bound, stepped with passo and read by
 * column. It must be reset before it is bound again.
 */
#include "SqliteDireto.h"

#include <stdexcept>

namespace bancada {
namespace {

[[noreturn]] void falhar(sqlite3* db, std::string_view onde) {
  throw std::runtime_error(std::string(onde) + ": " + sqlite3_errmsg(db));
}

}  // namespace

ConexaoDireta::ConexaoDireta(const std::string& caminho) {
  if (sqlite3_open_v2(caminho.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    falhar(db_, caminho);
  }
  sqlite3_busy_timeout(db_, 5000);
  executar("PRAGMA synchronous=FULL");
}

ConexaoDireta::~ConexaoDireta() { sqlite3_close_v2(db_); }

void ConexaoDireta::executar(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) falhar(db_, sql);
}

ComandoDireto::ComandoDireto(const ConexaoDireta& conexao, std::string_view sql) {
  if (sqlite3_prepare_v2(conexao.db(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK) {
    falhar(conexao.db(), sql);
  }
}

ComandoDireto::~ComandoDireto() { sqlite3_finalize(stmt_); }

bool ComandoDireto::passo() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  falhar(sqlite3_db_handle(stmt_), sqlite3_sql(stmt_));
}

// Leaves the statement reset so that the caller can bind and run it again; old bindings stay until
// replaced.
void ComandoDireto::executarAteOFim() {
  while (passo()) {
  }
  reiniciar();
}

std::string_view ComandoDireto::texto(int coluna) const {
  // The text call comes first so that the byte count is that of the UTF-8 form. The view lasts
  // until the next step, reset or finalize, and NULL reads as empty.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, coluna));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, coluna)))
           : std::string_view();
}

}  // namespace bancada
