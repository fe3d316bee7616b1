#include "dados/VersaoDoArquivo.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

#include "engine/VezDeGravar.h"

namespace dados {
namespace {

std::string uriImutavel(const std::string& caminho) {
  std::string uri = "file:";
  for (unsigned char c : caminho) {
    const bool livre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
    if (livre) {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "?immutable=1";
}

int lerVersao(SQLite::Database& db) {
  db.setBusyTimeout(static_cast<int>(engine::esperaSeBloqueado().count()));
  SQLite::Statement q(db, "PRAGMA user_version");
  q.executeStep();
  return q.getColumn(0).getInt();
}

}  // namespace

int versaoDoArquivo(const std::string& caminho) {
  try {
    SQLite::Database db(caminho, SQLite::OPEN_READONLY);
    return lerVersao(db);
  } catch (const SQLite::Exception& e) {
    // A WAL file in a folder nobody may write cannot get its shared-memory file; nobody can
    // be writing it then, so reading it as it stands is safe.
    const int primario = e.getErrorCode() & 0xff;
    if (primario != SQLITE_CANTOPEN && primario != SQLITE_READONLY) {
      throw std::runtime_error("não foi possível ler a versão do arquivo de dados \"" + caminho +
                               "\": " + e.what());
    }
  }
  try {
    SQLite::Database db(uriImutavel(caminho), SQLite::OPEN_READONLY | SQLITE_OPEN_URI);
    return lerVersao(db);
  } catch (const SQLite::Exception& e) {
    throw std::runtime_error("não foi possível ler a versão do arquivo de dados \"" + caminho +
                             "\": " + e.what());
  }
}

}  // namespace dados
