/*
 * Gives tests a scratch folder with a database for it, and runs plain SQL on that database.
 * criarBancoVazio picks the store and returns a name; the SQL helpers go by that name alone,
 * sending a server one to the test server with its prefix cut off and opening any other as an
 * SQLite file. On the server store the folder holds a small file with the connection, which the
 * destructor reads back to find the database to drop.
 */
#include "Fixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>

#include "ServidorDeTeste.h"
#include "dados/Caminho.h"
#include "engine/Database.h"
#include "ferramentas/CriarBanco.h"

namespace apoio {

PastaTemporaria::PastaTemporaria() : PastaTemporaria(std::filesystem::temp_directory_path()) {}

PastaTemporaria::PastaTemporaria(const std::filesystem::path& dentroDe) {
  // mkdtemp replaces the six X's in place, so it needs a writable string, which then holds the
  // real path.
  std::string modelo = (dentroDe / "zelmora-teste-XXXXXX").string();
  if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp falhou em " + dentroDe.string());
  caminho_ = modelo;
}

std::filesystem::path pastaTemporariaPublica() {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path();
  // Climbs to the root, since others need the execute bit on every directory along the way: for
  // /home/u/tmp with /home/u at 0700, the climb stops at /home/u and gives /tmp.
  for (std::filesystem::path p = std::filesystem::absolute(tmp);; p = p.parent_path()) {
    struct stat estado {};
    if (::stat(p.c_str(), &estado) != 0 || (estado.st_mode & S_IXOTH) == 0) return "/tmp";
    if (p == p.root_path()) return tmp;
  }
}

PastaTemporaria::~PastaTemporaria() {
  std::error_code ignorado;
  // A database made for this folder on the test server goes with it.
  const auto servidor = caminho_ / std::string(dados::kNomeDoArquivoDoServidor);
  if (std::filesystem::exists(servidor, ignorado)) {
    // An exception leaving a destructor would end the whole test run, so a failed drop is
    // swallowed and the folder is still removed.
    try {
      const std::string nome = dados::servidorDoArquivo(servidor.string());
      apagarBancoNoServidorDeTeste(nome.substr(engine::kServerPrefix.size()));
    } catch (...) {
    }
  }
  // A test may have taken away the folder's write permission, without which its entries could not
  // be deleted.
  std::filesystem::permissions(caminho_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignorado);
  std::filesystem::remove_all(caminho_, ignorado);
}

bool emIntegracaoContinua() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

std::string criarBancoVazio(const PastaTemporaria& pasta) {
  if (noServidor()) {
    const std::string conexao = criarBancoNoServidorDeTeste();
    // The unnamed stream closes at the end of this statement, so the file is written before the
    // name is returned.
    std::ofstream(pasta.arquivo(std::string(dados::kNomeDoArquivoDoServidor))) << conexao << "\n";
    return engine::serverName(conexao);
  }
  const std::string caminho = dados::caminhoDoBanco(pasta.caminho().string());
  ferramentas::criarBanco(caminho);
  return caminho;
}

namespace {
std::string conexaoDe(const std::string& nome) { return nome.substr(engine::kServerPrefix.size()); }
}  // namespace

void executarSql(const std::string& caminho, const std::string& sql) {
  if (engine::isServer(caminho)) return executarNoServidor(conexaoDe(caminho), sql);
  SQLite::Database db(caminho, SQLite::OPEN_READWRITE);
  // Waits up to ten seconds for another connection's lock instead of failing at once.
  db.setBusyTimeout(10000);
  db.exec(sql);
}

std::int64_t contarLinhas(const std::string& caminho, const std::string& sqlCount) {
  if (engine::isServer(caminho)) return std::stoll(valorNoServidor(conexaoDe(caminho), sqlCount));
  SQLite::Database db(caminho, SQLite::OPEN_READONLY);
  db.setBusyTimeout(10000);
  SQLite::Statement q(db, sqlCount);
  q.executeStep();
  return q.getColumn(0).getInt64();
}

std::string textoDe(const std::string& caminho, const std::string& sqlUmValor) {
  if (engine::isServer(caminho)) return valorNoServidor(conexaoDe(caminho), sqlUmValor);
  SQLite::Database db(caminho, SQLite::OPEN_READONLY);
  db.setBusyTimeout(10000);
  SQLite::Statement q(db, sqlUmValor);
  // No row reads the same as an empty value.
  if (!q.executeStep()) return {};
  return q.getColumn(0).getString();
}

}  // namespace apoio
