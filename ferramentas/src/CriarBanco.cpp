#include "ferramentas/CriarBanco.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "dados/Esquema.h"

namespace ferramentas {
namespace {

// O_EXCL makes "refuse an existing file" atomic, and the mode keeps personal data private
// from the first byte on.
void criarArquivoVazioPrivado(const std::string& caminho) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw std::runtime_error("Não foi possível criar \"" + caminho + "\": " + std::strerror(errno));
  }
  ::fchmod(fd, 0600);  // whatever the umask
  ::close(fd);
}

void criarTabelas(const std::string& caminho) {
  SQLite::Database db(caminho, SQLite::OPEN_READWRITE);
  db.exec("PRAGMA journal_mode=WAL");
  SQLite::Transaction t(db);
  db.exec(dados::esquemaCompletoSql());
  t.commit();
}

}  // namespace

void criarBanco(const std::string& caminho) {
  criarArquivoVazioPrivado(caminho);
  try {
    criarTabelas(caminho);
  } catch (...) {
    // The file is ours since O_EXCL succeeded: a half-made one must not pass for a data file.
    std::error_code ignorado;
    for (const char* sufixo : {"", "-wal", "-shm", "-journal"})
      std::filesystem::remove(caminho + sufixo, ignorado);
    throw;
  }
}

}  // namespace ferramentas
