/*
 * Opens the store at the given path to ask its schema version, and turns any std::exception into
 * one naming that path.
 */
#include "dados/VersaoDoArquivo.h"

#include <stdexcept>

#include "engine/Database.h"

namespace dados {

int versaoDoArquivo(const std::string& caminho) {
  try {
    return engine::OpenDatabase(caminho)->schemaVersion();
  } catch (const std::exception& e) {
    throw std::runtime_error("não foi possível ler a versão do arquivo de dados \"" + caminho +
                             "\": " + e.what());
  }
}

}  // namespace dados
