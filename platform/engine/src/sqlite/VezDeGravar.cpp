#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Erros.h"
#include "engine/WriteTurn.h"

namespace engine {
namespace {

using Relogio = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kEsperaPadrao{5000};
constexpr std::chrono::milliseconds kEsperaMaxima{10 * 60 * 1000};

// Two bytes of the lock file. A writer takes the entrance, then the room, and leaves the
// entrance: whoever waits in the entrance is next in the room, and a writer coming back for
// its next write waits behind it.
constexpr off_t kEntrada = 0;
constexpr off_t kSala = 1;

// The files whose turn this thread holds.
thread_local std::vector<std::string> g_vezesDestaLinha;

enum class Travou { Sim, Ocupado, SemFila };

Travou tentar(int fd, off_t byte, short tipo) {
  struct flock trava {};
  trava.l_type = tipo;
  trava.l_whence = SEEK_SET;
  trava.l_start = byte;
  trava.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &trava) == 0) return Travou::Sim;
  if (errno == EAGAIN || errno == EACCES) return Travou::Ocupado;
  return Travou::SemFila;  // a file system without locks
}

// The wait polls: a blocking lock cannot be given a limit without a signal, and the order of
// the turns comes from the two bytes, not from who wakes first.
Travou esperar(int fd, off_t byte, Relogio::time_point limite) {
  for (;;) {
    const Travou t = tentar(fd, byte, F_WRLCK);
    if (t != Travou::Ocupado || Relogio::now() >= limite) return t;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

}  // namespace

std::chrono::milliseconds busyTimeout() {
  const char* texto = std::getenv("ZELMORA_ESPERA_DO_ARQUIVO_MS");
  if (texto == nullptr || *texto == '\0') return kEsperaPadrao;
  char* fim = nullptr;
  const long long ms = std::strtoll(texto, &fim, 10);
  if (*fim != '\0' || ms < 0 || ms > kEsperaMaxima.count()) return kEsperaPadrao;
  return std::chrono::milliseconds(ms);
}

WriteTurn::WriteTurn(const std::string& arquivo, Relogio::time_point limite) {
  if (std::find(g_vezesDestaLinha.begin(), g_vezesDestaLinha.end(), arquivo) !=
      g_vezesDestaLinha.end())
    return;
  // As open as the data file itself, so every user who may write it may queue.
  struct stat dados {};
  const mode_t modo = ::stat(arquivo.c_str(), &dados) == 0 ? (dados.st_mode & 0666) : 0600;
  fd_ = ::open((arquivo + "-fila").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, modo);
  if (fd_ < 0) return;
  Travou t = esperar(fd_, kEntrada, limite);
  if (t == Travou::Sim) {
    t = esperar(fd_, kSala, limite);
    tentar(fd_, kEntrada, F_UNLCK);
  }
  if (t == Travou::Sim) {
    arquivo_ = arquivo;
    g_vezesDestaLinha.push_back(arquivo);
    return;
  }
  ::close(fd_);
  fd_ = -1;
  if (t == Travou::Ocupado) throw detalhe::erroDoSqlite(SQLITE_BUSY, "", arquivo);
}

WriteTurn::~WriteTurn() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the description lets its locks go
  const auto minha = std::find(g_vezesDestaLinha.begin(), g_vezesDestaLinha.end(), arquivo_);
  if (minha != g_vezesDestaLinha.end()) g_vezesDestaLinha.erase(minha);
}

}  // namespace engine
