#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace arquivos {

// Told the bytes copied so far and the total; false stops the copy.
using AndamentoDaCopia = std::function<bool(std::int64_t feito, std::int64_t total)>;

// A copy of a file as it is now, only its owner can read (mode 0600), kept for as long as this
// lives: what is checked and then used is the same file, whatever happens to the original
// meanwhile. A database's "-wal" and "-journal" beside it come along under the copy's name.
// It lies in `pasta` as "<nome>.parcial-<pid>", so that one left by a killed program is
// removed later (arquivos/Sobras.h). Throws std::runtime_error (in Portuguese, naming `origem`)
// when the copy cannot be made or is stopped.
class CopiaPrivada {
 public:
  CopiaPrivada(const std::string& origem, const std::string& pasta, const std::string& nome,
               const AndamentoDaCopia& andamento = {});
  ~CopiaPrivada();
  CopiaPrivada(const CopiaPrivada&) = delete;
  CopiaPrivada& operator=(const CopiaPrivada&) = delete;

  const std::string& caminho() const { return caminho_; }

 private:
  void remover() const;
  std::string caminho_;
};

}  // namespace arquivos
