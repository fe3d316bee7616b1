/*
 * Starts a child process with its standard output on a pipe and gathers what it prints in lido_,
 * which esperarLinha and esperar both fill and linhas splits. Call esperar before linhas: it reads
 * to the end of the pipe and reaps the child. The free functions pick the user a worker runs as
 * and set file modes to match that choice.
 */
#include "Processo.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace apoio {

Processo::Processo(const std::vector<std::string>& argumentos) {
  int canal[2];
  if (::pipe(canal) != 0) throw std::runtime_error("pipe falhou");
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&acoes, canal[0]);
  std::vector<char*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // posix_spawn returns the error number itself, and takes argv[0] as a path, with no PATH search.
  const int erro = posix_spawn(&pid_, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  ::close(canal[1]);
  if (erro != 0) {
    ::close(canal[0]);
    throw std::runtime_error("não foi possível iniciar " + argumentos[0]);
  }
  saida_ = canal[0];
}

Processo::Processo(const std::vector<std::string>& argumentos, uid_t usuario, gid_t grupo) {
  int canal[2];
  if (::pipe(canal) != 0) throw std::runtime_error("pipe falhou");
  std::vector<char*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The tests' runtime folder is the caller's, which Qt refuses to share; this user gets the
  // one Qt would fall back to, without its complaint. Made before the fork: the child may
  // only make async-signal-safe calls.
  std::string runtime = "XDG_RUNTIME_DIR=";
  if (const passwd* conta = ::getpwuid(usuario))
    runtime += std::string("/tmp/runtime-") + conta->pw_name;
  std::vector<char*> ambiente;
  // 16 is the length of "XDG_RUNTIME_DIR="; the inherited entry is dropped so that the child sees
  // just the one added below.
  for (char** v = environ; *v != nullptr; ++v)
    if (std::string_view(*v).substr(0, 16) != "XDG_RUNTIME_DIR=") ambiente.push_back(*v);
  ambiente.push_back(runtime.data());
  ambiente.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(canal[1], STDOUT_FILENO);
    ::close(canal[0]);
    ::close(canal[1]);
    // The order matters: once setuid has given up root, the process could no longer change its
    // groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(grupo) != 0 || ::setuid(usuario) != 0) _exit(126);
    ::execve(argv[0], argv.data(), ambiente.data());
    // Reached only if execve failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  ::close(canal[1]);
  if (pid_ < 0) {
    ::close(canal[0]);
    throw std::runtime_error("fork falhou");
  }
  saida_ = canal[0];
}

Processo::~Processo() {
  if (pid_ > 0) {
    matar();
    esperar();
  }
  if (saida_ >= 0) ::close(saida_);
}

void Processo::matar() {
  // The guard matters after esperar has set pid_ to -1: kill(-1) would signal every process the
  // caller may signal.
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

bool Processo::esperarLinha(const std::string& linha) {
  const std::string procurada = linha + "\n";
  for (;;) {
    // Matches whole lines only: for "feita", "feita\n" at the start or after a newline counts, but
    // "desfeita\n" or a half-read "fei" does not.
    if (lido_.rfind(procurada, 0) == 0 || lido_.find("\n" + procurada) != std::string::npos)
      return true;
    char bloco[4096];
    const ssize_t n = ::read(saida_, bloco, sizeof bloco);
    if (n <= 0) return false;
    lido_.append(bloco, size_t(n));
  }
}

// Drains the pipe before waiting, since a child blocked on a full pipe would never exit. An exit
// with 1 gives 1; a SIGKILL (9) gives 137.
int Processo::esperar() {
  char bloco[4096];
  ssize_t n;
  while ((n = ::read(saida_, bloco, sizeof bloco)) > 0) lido_.append(bloco, size_t(n));
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Processo::linhas() {
  std::vector<std::string> resultado;
  std::istringstream entrada(lido_);
  for (std::string linha; std::getline(entrada, linha);) resultado.push_back(linha);
  return resultado;
}

namespace {
constexpr uid_t kNinguem = 65534;
}  // namespace

std::string primeiroErro(const std::vector<std::string>& linhas) {
  for (const auto& l : linhas)
    if (l.rfind("erro ", 0) == 0) return l;
  return {};
}

bool trabalhaComoOutroUsuario() { return ::geteuid() == 0; }

std::unique_ptr<Processo> iniciarTrabalhador(const std::string& programa,
                                             const std::vector<std::string>& argumentos) {
  std::vector<std::string> linha{programa};
  linha.insert(linha.end(), argumentos.begin(), argumentos.end());
  if (trabalhaComoOutroUsuario()) return std::make_unique<Processo>(linha, kNinguem, kNinguem);
  return std::make_unique<Processo>(linha);
}

void tirarEscrita(const std::filesystem::path& caminho, bool pasta) {
  using std::filesystem::perms;
  // These modes replace the old ones: a file becomes 0444 and a folder 0555, or 0644 and 0755 when
  // run as root. A folder keeps its execute bits so that it can still be entered.
  perms modo = perms::owner_read | perms::group_read | perms::others_read;
  if (pasta) modo |= perms::owner_exec | perms::group_exec | perms::others_exec;
  // Root's own file keeps its owner's write: "nobody" still may not.
  if (trabalhaComoOutroUsuario()) modo |= perms::owner_write;
  std::filesystem::permissions(caminho, modo);
}

}  // namespace apoio
