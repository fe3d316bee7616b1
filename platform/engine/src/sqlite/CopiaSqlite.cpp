#include "CopiaSqlite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "Conexao.h"
#include "Erros.h"
#include "arquivos/Citado.h"
#include "arquivos/Sobras.h"
#include "engine/WriteTurn.h"

namespace engine::detalhe {
namespace {

namespace fs = std::filesystem;

// 256 pages of 4 KiB: about a millisecond of reading per step, so the progress moves and a
// writer in another copy of the program never waits long for the read lock to go.
constexpr int kPaginasPorPasso = 256;
constexpr auto kPausaSeBloqueado = std::chrono::milliseconds(20);

using arquivos::citado;

// The system's own words (English) only for a failure these do not name.
EngineError erroDoSistema(int numero, const std::string& arquivo) {
  switch (numero) {
    case EACCES:
    case EPERM:
      return EngineError("Sem permissão para gravar " + citado(arquivo), SQLITE_PERM);
    case EROFS:
      return EngineError(citado(arquivo) + " fica em um disco que só pode ser lido",
                         SQLITE_READONLY);
    case ENOSPC:
    case EDQUOT:
      return EngineError("Não há espaço livre no disco para gravar " + citado(arquivo),
                         SQLITE_FULL);
    case ENOENT:
    case ENOTDIR:
      return EngineError("A pasta de " + citado(arquivo) + " não existe", SQLITE_CANTOPEN);
    default:
      return EngineError(
          "Erro de leitura ou gravação em " + citado(arquivo) + " (" + std::strerror(numero) + ")",
          SQLITE_IOERR);
  }
}

// A new, empty file only its owner can read: SQLite would create it with the umask's mode.
// Errors name `destino`, the file the user asked for.
void criarVazio(const std::string& caminho, const std::string& destino) {
  for (int tentativa = 0;; ++tentativa) {
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    // Left by a process of our number, long gone: ours to replace.
    if (errno == EEXIST && tentativa == 0 && ::unlink(caminho.c_str()) == 0) continue;
    throw erroDoSistema(errno, destino);
  }
}

// An error met while writing the temporary file, told about the file the user asked for.
EngineError sobreODestino(const EngineError& erro, const std::string& temporario,
                          const std::string& destino) {
  std::string texto = erro.what();
  if ((erro.code() & 0xff) == SQLITE_FULL) {
    texto = "Não há espaço livre no disco para gravar a cópia " + citado(destino);
  }
  for (auto i = texto.find(temporario); i != std::string::npos; i = texto.find(temporario, i)) {
    texto.replace(i, temporario.size(), destino);
    i += destino.size();
  }
  return EngineError(texto, erro.code());
}

void sincronizar(const std::string& caminho, int modo) {
  const int fd = ::open(caminho.c_str(), modo | O_CLOEXEC);
  if (fd < 0) throw erroDoSistema(errno, caminho);
  const int rc = ::fsync(fd);
  const int numero = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the file itself was synced.
  if (rc != 0 && !(modo & O_DIRECTORY && (numero == EINVAL || numero == EBADF))) {
    throw erroDoSistema(numero, caminho);
  }
}

void removerTemporario(const std::string& caminho) {
  for (const char* resto : {"", "-journal", "-wal", "-shm"}) ::unlink((caminho + resto).c_str());
}

class Conexoes {
 public:
  explicit Conexoes(sqlite3* db) : db_(db) {}
  ~Conexoes() { sqlite3_close_v2(db_); }
  Conexoes(const Conexoes&) = delete;
  Conexoes& operator=(const Conexoes&) = delete;
  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_;
};

// The bare file, not our Conexao: the new file is empty, which Conexao rightly refuses.
sqlite3* abrirDestino(const std::string& caminho) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(caminho.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    EngineError erro = erroDoSqlite(db, rc, caminho);
    sqlite3_close_v2(db);
    throw erro;
  }
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout().count()));
  return db;
}

// Steps the backup to its end. A lock held by another writer is waited out for as long as a
// connection would wait; a stop asked by `andamento` finishes the backup undone, which rolls
// back whatever it had written to the destination.
std::int64_t copiarPaginas(sqlite3* destino, sqlite3* origem, const Progress& andamento,
                           const std::string& arquivoDoErro) {
  sqlite3_backup* copia = sqlite3_backup_init(destino, "main", origem, "main");
  if (copia == nullptr) throw erroDoSqlite(destino, sqlite3_errcode(destino), arquivoDoErro);
  // Counted from before the first step that met the lock: the destination's busy handler has
  // already waited within that step.
  auto bloqueadoDesde = std::chrono::steady_clock::time_point{};
  int rc;
  while (true) {
    const auto antes = std::chrono::steady_clock::now();
    rc = sqlite3_backup_step(copia, kPaginasPorPasso);
    if (rc == SQLITE_DONE) break;
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
      if (bloqueadoDesde == std::chrono::steady_clock::time_point{}) bloqueadoDesde = antes;
      if (std::chrono::steady_clock::now() - bloqueadoDesde < busyTimeout()) {
        std::this_thread::sleep_for(kPausaSeBloqueado);
        continue;
      }
      break;
    }
    if (rc != SQLITE_OK) break;
    bloqueadoDesde = {};
    const int total = sqlite3_backup_pagecount(copia);
    if (andamento && !andamento(total - sqlite3_backup_remaining(copia), total)) {
      sqlite3_backup_finish(copia);
      throw EngineError("A operação foi interrompida a pedido do usuário; nada foi alterado",
                        SQLITE_INTERRUPT);
    }
  }
  const int total = sqlite3_backup_pagecount(copia);
  sqlite3_backup_finish(copia);
  if (rc != SQLITE_DONE) {
    // The step's own code: finish reports the destination's, which may be SQLITE_OK.
    throw erroDoSqlite(rc, sqlite3_errstr(rc), arquivoDoErro);
  }
  if (andamento) andamento(total, total);
  return total;
}

std::int64_t numeroDe(sqlite3* db, const char* pragma, const std::string& arquivo) {
  sqlite3_stmt* c = nullptr;
  int rc = sqlite3_prepare_v2(db, pragma, -1, &c, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(c);
  const std::int64_t numero = rc == SQLITE_ROW ? sqlite3_column_int64(c, 0) : 0;
  sqlite3_finalize(c);
  if (rc != SQLITE_ROW) throw erroDoSqlite(db, rc, arquivo);
  return numero;
}

bool emWal(sqlite3* db, const std::string& arquivo) {
  sqlite3_stmt* c = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &c, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(c);
  const auto* texto = rc == SQLITE_ROW ? sqlite3_column_text(c, 0) : nullptr;
  const bool wal =
      texto != nullptr && std::strcmp(reinterpret_cast<const char*>(texto), "wal") == 0;
  sqlite3_finalize(c);
  if (rc != SQLITE_ROW) throw erroDoSqlite(db, rc, arquivo);
  return wal;
}

}  // namespace

namespace {

struct AvisoNaVerificacao {
  const Progress* andamento;
  std::int64_t total;  // told as done: the check has no measure of its own
  std::chrono::steady_clock::time_point ultimo;
};

// SQLite calls this every so many steps of its virtual machine; non-zero interrupts the check.
int avisarNaVerificacao(void* contexto) {
  auto* aviso = static_cast<AvisoNaVerificacao*>(contexto);
  const auto agora = std::chrono::steady_clock::now();
  if (agora - aviso->ultimo < std::chrono::milliseconds(40)) return 0;
  aviso->ultimo = agora;
  return (*aviso->andamento)(aviso->total, aviso->total) ? 0 : 1;
}

}  // namespace

std::string problemasDeIntegridade(sqlite3* db, const std::string& arquivo,
                                   const Progress& andamento, std::int64_t total,
                                   Verificacao verificacao) {
  AvisoNaVerificacao aviso{&andamento, total, {}};  // the first call tells at once
  if (andamento) sqlite3_progress_handler(db, 10000, &avisarNaVerificacao, &aviso);
  struct TiraOAviso {
    sqlite3* db;
    ~TiraOAviso() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
  } tira{db};
  sqlite3_stmt* c = nullptr;
  const char* pragma =
      verificacao == Verificacao::Rapida ? "PRAGMA quick_check(20)" : "PRAGMA integrity_check(20)";
  int rc = sqlite3_prepare_v2(db, pragma, -1, &c, nullptr);
  std::string achados;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(c);
    if (rc != SQLITE_ROW) break;
    const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(c, 0));
    const std::string linha = texto ? texto : "";
    if (linha == "ok") continue;
    if (!achados.empty()) achados += "; ";
    achados += linha;
  }
  sqlite3_finalize(c);
  if ((rc & 0xff) == SQLITE_INTERRUPT) {
    throw EngineError("A operação foi interrompida a pedido do usuário; nada foi alterado",
                      SQLITE_INTERRUPT);
  }
  if (rc != SQLITE_DONE) throw erroDoSqlite(db, rc, arquivo);
  return achados;
}

void copiarArquivo(const std::string& origem, const std::string& destino, const Progress& andamento,
                   Conferencia conferencia) {
  std::error_code ec;
  if (fs::equivalent(origem, destino, ec)) {
    throw EngineError(
        "A cópia não pode ser gravada sobre o próprio arquivo de dados " + citado(origem),
        SQLITE_CANTOPEN);
  }
  if (fs::is_directory(destino, ec)) {
    throw EngineError(citado(destino) + " é uma pasta: escolha um nome de arquivo para a cópia",
                      SQLITE_CANTOPEN);
  }
  const fs::path pastaDoDestino = fs::path(destino).parent_path();
  arquivos::removerSobras(pastaDoDestino.empty() ? std::string(".") : pastaDoDestino.string());
  // Named by process: two copies of the program writing the same copy never share a file.
  const std::string temporario = arquivos::temporarioDe(destino);
  criarVazio(temporario, destino);
  std::int64_t paginas = 0;
  try {
    {
      Conexao fonte(origem);
      // One read transaction over every step: the copy is the file as it was when it began,
      // and a write by the program meanwhile neither blocks (WAL) nor restarts it.
      Conexao::LeituraJunta instantaneo(fonte);
      numeroDe(fonte.db(), "SELECT count(*) FROM sqlite_master", origem);
      Conexoes novo(abrirDestino(temporario));
      paginas = copiarPaginas(novo.get(), fonte.db(), andamento, temporario);
    }
    // Read back through a connection of its own, as whoever restores it will read it.
    if (conferencia == Conferencia::Verificada) {
      Conexoes lida(abrirDestino(temporario));
      const std::string problemas =
          problemasDeIntegridade(lida.get(), temporario, andamento, paginas);
      if (!problemas.empty()) {
        throw EngineError(
            "A cópia gravada em " + citado(temporario) + " não passou na verificação: " + problemas,
            SQLITE_CORRUPT);
      }
    }
    sincronizar(temporario, O_RDONLY);
    if (::rename(temporario.c_str(), destino.c_str()) != 0) throw erroDoSistema(errno, destino);
  } catch (const EngineError& erro) {
    removerTemporario(temporario);
    throw sobreODestino(erro, temporario, destino);
  } catch (...) {
    removerTemporario(temporario);
    throw;
  }
  fs::path pasta = fs::path(destino).parent_path();
  sincronizar(pasta.empty() ? std::string(".") : pasta.string(), O_RDONLY | O_DIRECTORY);
}

void restaurarArquivo(const std::string& dados, const std::string& copia,
                      const Progress& andamento) {
  Conexao fonte(copia);
  Conexao destino(dados);
  if (destino.somenteLeitura()) {
    throw erroDoSqlite(SQLITE_READONLY, "attempt to write a readonly database", dados);
  }
  // SQLite can copy pages into a WAL file only when both use pages of one size.
  const std::int64_t paginaDaCopia = numeroDe(fonte.db(), "PRAGMA page_size", copia);
  const std::int64_t paginaDosDados = numeroDe(destino.db(), "PRAGMA page_size", dados);
  if (paginaDaCopia != paginaDosDados && emWal(destino.db(), dados)) {
    throw EngineError("A cópia " + citado(copia) + " usa páginas de " +
                          std::to_string(paginaDaCopia) + " bytes e o arquivo de dados, de " +
                          std::to_string(paginaDosDados) + "; ela não pode substituí-lo",
                      SQLITE_MISMATCH);
  }
  copiarPaginas(destino.db(), fonte.db(), andamento, dados);
}

}  // namespace engine::detalhe
