#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A child process whose standard output the test reads whole, even after killing it.
namespace apoio {

class Processo {
 public:
  explicit Processo(const std::vector<std::string>& argumentos);
  // The same, run as another user (a shop's ordinary login rather than root).
  Processo(const std::vector<std::string>& argumentos, uid_t usuario, gid_t grupo);
  ~Processo();
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;

  void matar();                                 // SIGKILL, as a power cut or a crash would
  bool esperarLinha(const std::string& linha);  // until it prints it; false if it ended first
  int esperar();                                // exit status, or 128 + signal
  std::vector<std::string> linhas();            // everything it printed, after esperar()

 private:
  pid_t pid_ = -1;
  int saida_ = -1;
  std::string lido_;
};

// The first line a worker printed that tells an error ("erro ..."), or "".
std::string primeiroErro(const std::vector<std::string>& linhas);

// The fault tests' workers: run as root they are "nobody", an ordinary login that does not own
// root's files (so that a file's mode means something to them); run as a plain user, themselves.
bool trabalhaComoOutroUsuario();
// `programa` with `argumentos`, as the workers' user.
std::unique_ptr<Processo> iniciarTrabalhador(const std::string& programa,
                                             const std::vector<std::string>& argumentos);
// The file (or the folder, for `pasta`) can no longer be written by the workers' user.
void tirarEscrita(const std::filesystem::path& caminho, bool pasta);

}  // namespace apoio
