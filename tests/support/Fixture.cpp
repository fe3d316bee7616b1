/*
 * Gives tests a temporary folder that lives as long as its object, and short helpers to create,
 * change and read a database file. Each SQL helper opens its own connection and closes it on
 * return, so it sees only what others have committed.
 */
#include "Fixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <unistd.h>

#include <random>

#include "dados/Caminho.h"
#include "ferramentas/CriarBanco.h"

namespace apoio {

PastaTemporaria::PastaTemporaria() {
  std::string modelo = (std::filesystem::temp_directory_path() / "zelmora-teste-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place, hence the modifiable buffer.
  if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp falhou");
  caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
  std::error_code ignorado;
  // A folder a test made read-only could not be emptied, so the owner's rights come back first.
  std::filesystem::permissions(caminho_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignorado);
  std::filesystem::remove_all(caminho_, ignorado);
}

std::string criarBancoVazio(const PastaTemporaria& pasta) {
  const std::string caminho = dados::caminhoDoBanco(pasta.caminho().string());
  ferramentas::criarBanco(caminho);
  return caminho;
}

void executarSql(const std::string& caminho, const std::string& sql) {
  SQLite::Database db(caminho, SQLite::OPEN_READWRITE);
  db.setBusyTimeout(10000);
  db.exec(sql);
}

std::int64_t contarLinhas(const std::string& caminho, const std::string& sqlCount) {
  SQLite::Database db(caminho, SQLite::OPEN_READONLY);
  db.setBusyTimeout(10000);
  SQLite::Statement q(db, sqlCount);
  q.executeStep();
  return q.getColumn(0).getInt64();
}

std::string textoDe(const std::string& caminho, const std::string& sqlUmValor) {
  SQLite::Database db(caminho, SQLite::OPEN_READONLY);
  db.setBusyTimeout(10000);
  SQLite::Statement q(db, sqlUmValor);
  if (!q.executeStep()) return {};
  return q.getColumn(0).getString();
}

}  // namespace apoio
