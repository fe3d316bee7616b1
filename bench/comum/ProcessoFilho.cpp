/*
 * Starts the running executable again through fork and exec, with its standard output tied to a
 * pipe that the parent reads to the end.
 */
#include "ProcessoFilho.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace bancada {

std::string saidaDoFilho(const std::string& argumento) {
  const std::string programa = std::filesystem::read_symlink("/proc/self/exe").string();
  int cano[2];
  if (::pipe(cano) != 0) throw std::runtime_error("pipe falhou");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork falhou");
  // If exec fails, _exit skips the static destructors, which in this copy of the process would
  // delete the parent's temporary folders.
  if (pid == 0) {
    ::dup2(cano[1], STDOUT_FILENO);
    ::close(cano[0]);
    ::close(cano[1]);
    ::execl(programa.c_str(), programa.c_str(), argumento.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(cano[1]);
  // Read to end of file before waiting: a child blocked on a full pipe would never end.
  std::string saida;
  char buffer[256];
  ssize_t lidos;
  while ((lidos = ::read(cano[0], buffer, sizeof buffer)) > 0) saida.append(buffer, lidos);
  ::close(cano[0]);
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || saida.empty()) {
    throw std::runtime_error("o processo filho falhou (" + argumento + ")");
  }
  return saida;
}

}  // namespace bancada
