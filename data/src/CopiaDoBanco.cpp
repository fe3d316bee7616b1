/*
 * Copies a live SQLite file through a temporary neighbour that takes the final name as the last
 * change. The order matters: clear leftovers, create the private file, copy the pages, check them,
 * close both connections, sync, rename, sync the folder. Any exception along the way removes the
 * temporary file and reaches the caller.
 */
#include "dados/CopiaDoBanco.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace dados {
namespace {

// A step small enough that a writer of the source waits a few milliseconds at most.
constexpr int kPaginasPorPasso = 256;

[[noreturn]] void falhar(const std::string& texto) { throw std::runtime_error(texto); }

std::string citado(const std::string& caminho) { return "\"" + caminho + "\""; }

// Goes through the file and the side files SQLite may put next to it; names that do not exist are
// passed over without error.
void removerComAnexos(const std::string& caminho) {
  std::error_code ignorado;
  for (const char* sufixo : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(caminho + sufixo, ignorado);
}

// O_EXCL and O_NOFOLLOW: never written through a link someone left there; the mode keeps
// personal data private from the first byte on, whatever the umask.
void criarVazioPrivado(const std::string& caminho) {
  const int fd =
      ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) falhar("não foi possível criar " + citado(caminho) + ": " + std::strerror(errno));
  ::fchmod(fd, 0600);
  ::close(fd);
}

void sincronizar(const std::string& caminho, int modo) {
  const int fd = ::open(caminho.c_str(), modo | O_CLOEXEC);
  if (fd < 0) falhar("não foi possível abrir " + citado(caminho) + ": " + std::strerror(errno));
  const int rc = ::fsync(fd);
  // Kept before close, which may overwrite errno.
  const int erro = errno;
  ::close(fd);
  if (rc != 0) falhar("não foi possível gravar " + citado(caminho) + ": " + std::strerror(erro));
}

void copiarPaginas(SQLite::Database& fonte, SQLite::Database& copia,
                   const ProgressoDaCopia& progresso) {
  // SQLiteCpp takes the destination first, then the source.
  SQLite::Backup backup(copia, fonte);
  for (;;) {
    const int rc = backup.executeStep(kPaginasPorPasso);
    if (progresso) {
      const int total = backup.getTotalPageCount();
      // With 1000 pages in all, the first step leaves 744 and reports 256. An exception thrown by
      // the callback ends the copy and is passed on by copiarBanco.
      progresso(total - backup.getRemainingPageCount(), total);
    }
    if (rc == SQLITE_DONE) return;
    // A busy or locked step copied nothing, so the loop pauses and asks for the same pages again;
    // other errors are thrown by executeStep.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void verificarIntegridade(SQLite::Database& copia, const std::string& caminho) {
  // A sound file gives a single row, "ok"; otherwise the rows describe the problems found.
  SQLite::Statement q(copia, "PRAGMA integrity_check");
  if (!q.executeStep() || q.getColumn(0).getString() != "ok")
    falhar("a cópia " + citado(caminho) + " não passou na verificação de integridade");
}

}  // namespace

void copiarBanco(const std::string& origem, const std::string& destino,
                 const ProgressoDaCopia& progresso) {
  // In the same folder as the destination, hence on the same file system, which rename needs to
  // replace a file in one move.
  const std::string parcial = destino + ".parcial";
  removerComAnexos(parcial);  // what a copy killed midway left behind
  criarVazioPrivado(parcial);
  try {
    {
      // The inner block closes both connections before the file is synced and renamed, so SQLite
      // has nothing left to write under the old name.
      SQLite::Database fonte(origem, SQLite::OPEN_READONLY);
      fonte.setBusyTimeout(5000);
      SQLite::Database copia(parcial, SQLite::OPEN_READWRITE);
      copia.setBusyTimeout(5000);
      copiarPaginas(fonte, copia, progresso);
      verificarIntegridade(copia, parcial);
      // One file, whatever the source's journal: the copy stands alone.
      copia.exec("PRAGMA journal_mode=DELETE");
    }
    // Content first, name second: after a power cut the final name must not lead to data that had
    // not reached the disk.
    sincronizar(parcial, O_RDONLY);
    if (std::rename(parcial.c_str(), destino.c_str()) != 0)
      falhar("não foi possível gravar " + citado(destino) + ": " + std::strerror(errno));
    const std::string pasta = std::filesystem::path(destino).parent_path().string();
    // The rename itself lives in the folder, which needs its own sync. A bare file name has no
    // parent path, so the current directory stands for it.
    sincronizar(pasta.empty() ? "." : pasta, O_RDONLY | O_DIRECTORY);
  } catch (const SQLite::Exception& e) {
    removerComAnexos(parcial);
    falhar(std::string(e.what()));
  } catch (...) {
    removerComAnexos(parcial);
    throw;
  }
}

}  // namespace dados
