#pragma once

#include <stdexcept>
#include <string>

#include "engine/Database.h"

namespace dados {

// The file is of a newer version than this program knows; it was not touched.
class VersaoMaisNova : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The copy or the upgrade failed; the file is as it was.
class FalhaNaAtualizacao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the copy of a file is kept before it is brought up to `versao`:
// "zelmora.mdb.antes-da-versao-1" beside "zelmora.mdb".
std::string caminhoDaCopiaAntesDaVersao(const std::string& caminho, int versao);

// Brings the data file open in `banco` up to the newest version: first a checked copy beside it
// (the store's own copy), then every step in one transaction, so that a failure or a kill at
// any moment leaves the file at its old version with its old contents. Nothing is written to a
// file already at the newest version. Copies of the program take turns: one started while
// another upgrades the file waits for it and writes nothing. Returns the version the file had
// when its turn came. VersaoMaisNova or
// FalhaNaAtualizacao, their texts naming the file, the versions and the reason. `andamento` is
// told how the copy goes (most of the time on a large file); stopping it stops the upgrade,
// the file unchanged. A store with no file of its own (a server) is left alone.
int atualizarArquivo(engine::Database& banco, const engine::Progress& andamento = {});

}  // namespace dados
