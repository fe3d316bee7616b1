/*
 * Runs a program in a forked child, collects its stderr through a pipe, drops its stdout and
 * returns the exit status; a failed exec shows up as status 127.
 */
#include "Execucao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace apoio {

Execucao executar(const std::string& programa, const std::vector<std::string>& argumentos,
                  unsigned mascara) {
  int canal[2];
  // Close-on-exec keeps the pipe's own descriptors out of the program; the copy dup2 makes on
  // stderr stays open.
  if (::pipe2(canal, O_CLOEXEC) != 0) throw std::runtime_error("pipe falhou");
  const pid_t filho = ::fork();
  if (filho < 0) throw std::runtime_error("fork falhou");
  if (filho == 0) {
    ::umask(mascara);
    ::dup2(canal[1], STDERR_FILENO);
    const int nulo = ::open("/dev/null", O_WRONLY);
    ::dup2(nulo, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(programa.c_str())};
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(programa.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(canal[1]);
  Execucao r;
  char bloco[4096];
  // Reading to the end comes before waitpid: a child blocked on a full pipe would never exit.
  ssize_t lidos;
  while ((lidos = ::read(canal[0], bloco, sizeof bloco)) > 0) r.erros.append(bloco, lidos);
  ::close(canal[0]);
  int estado = 0;
  ::waitpid(filho, &estado, 0);
  if (WIFEXITED(estado)) r.saida = WEXITSTATUS(estado);
  return r;
}

}  // namespace apoio
