/*
 * Copies a file, together with any "-wal" and "-journal" beside it, to temporary names that last
 * as long as the object. The constructor clears leftovers, adds up the sizes for the progress
 * report and has copiar() take the files one by one; the destructor removes them. Any failure on
 * the way removes the partial copies and is thrown on.
 */
#include "arquivos/CopiaPrivada.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "arquivos/GravacaoSegura.h"
#include "arquivos/Sobras.h"

namespace arquivos {
namespace {

namespace fs = std::filesystem;

// The empty suffix is the file itself, which must exist; the other two are copied only if present.
constexpr const char* kCompanheiros[] = {"", "-wal", "-journal"};

// Closes its descriptor on every way out of copiar(), exceptions included.
class Descritor {
 public:
  explicit Descritor(int fd) : fd_(fd) {}
  ~Descritor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void falhar(const std::string& origem, int erro) {
  if (erro == ENOENT) throw std::runtime_error("\"" + origem + "\" não foi encontrado");
  if (erro == EACCES || erro == EPERM)
    throw std::runtime_error("Sem permissão para ler \"" + origem + "\"");
  throw std::runtime_error("Não foi possível ler \"" + origem + "\": " + std::strerror(erro));
}

// A missing file counts as zero bytes, since the sum serves only the progress report.
std::int64_t tamanho(const std::string& caminho) {
  struct stat st {};
  return ::stat(caminho.c_str(), &st) == 0 ? st.st_size : 0;
}

// Errors in writing name destinoDoErro, the folder, rather than a temporary name the user never
// chose.
void copiar(const std::string& de, const std::string& para, const std::string& destinoDoErro,
            std::int64_t& feito, std::int64_t total, const AndamentoDaCopia& andamento) {
  // A pipe or a device under that name would never end the copy: refused before a read.
  const Descritor entrada(::open(de.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (entrada.get() < 0) falhar(de, errno);
  struct stat st {};
  if (::fstat(entrada.get(), &st) != 0) falhar(de, errno);
  if (!S_ISREG(st.st_mode)) throw std::runtime_error("\"" + de + "\" não é um arquivo comum");
  // O_EXCL refuses a name that already exists, even a symbolic link, so the mode 0600 holds from
  // the first byte.
  const Descritor saida(::open(para.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (saida.get() < 0) throw std::runtime_error(mensagemDeFalhaNaGravacao(destinoDoErro, errno));
  std::vector<char> bloco(1 << 20);
  while (true) {
    const ssize_t lidos = ::read(entrada.get(), bloco.data(), bloco.size());
    if (lidos < 0 && errno == EINTR) continue;
    if (lidos < 0) falhar(de, errno);
    if (lidos == 0) break;
    // write() may take fewer bytes than asked, so the rest of the block goes in further calls.
    for (ssize_t escrito = 0; escrito < lidos;) {
      const ssize_t n = ::write(saida.get(), bloco.data() + escrito, lidos - escrito);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw std::runtime_error(mensagemDeFalhaNaGravacao(destinoDoErro, errno));
      escrito += n;
    }
    // The count runs on across the files: 3 MiB and a "-wal" of 1 MiB report 1, 2, 3 and 4 of 4
    // MiB when the reads fill the block.
    feito += lidos;
    if (andamento && !andamento(feito, total)) {
      throw std::runtime_error(
          "A operação foi interrompida a pedido do usuário; nada foi alterado");
    }
  }
}

}  // namespace

CopiaPrivada::CopiaPrivada(const std::string& origem, const std::string& pasta,
                           const std::string& nome, const AndamentoDaCopia& andamento)
    : caminho_(temporarioDe((fs::path(pasta) / nome).string())) {
  removerSobras(pasta);
  remover();  // left by a process of our number, long gone
  std::int64_t total = 0, feito = 0;
  for (const char* resto : kCompanheiros) total += tamanho(origem + resto);
  try {
    for (const char* resto : kCompanheiros) {
      std::error_code ec;
      if (*resto != '\0' && !fs::exists(origem + resto, ec)) continue;
      copiar(origem + resto, caminho_ + resto, pasta, feito, total, andamento);
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws.
    remover();
    throw;
  }
}

CopiaPrivada::~CopiaPrivada() { remover(); }

void CopiaPrivada::remover() const {
  // "-shm" is never copied, but SQLite may create it when the copy is opened. Names that do not
  // exist are passed over.
  for (const char* resto : {"", "-wal", "-shm", "-journal"}) ::unlink((caminho_ + resto).c_str());
}

}  // namespace arquivos
