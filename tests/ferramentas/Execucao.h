#pragma once

#include <string>
#include <vector>

namespace apoio {

struct Execucao {
  int saida = -1;     // exit status; -1 when the program did not exit normally
  std::string erros;  // what it wrote on stderr
};

// Runs `programa` with `argumentos` under the file-creation mask `umask`, and waits for it.
Execucao executar(const std::string& programa, const std::vector<std::string>& argumentos,
                  unsigned umask = 022);

}  // namespace apoio
