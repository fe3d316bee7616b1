#include "dados/Caminho.h"

#include <filesystem>

namespace dados {
namespace {
std::string g_pastaFixada;
}

std::string caminhoDoBanco(std::string_view pasta) {
  std::string caminho(pasta);
  if (caminho.empty() || caminho.back() != '/') caminho += '/';
  caminho += kNomeDoArquivo;
  return caminho;
}

std::string caminhoDoBanco() { return caminhoDoBanco(pastaDoPrograma()); }

std::string pastaDoPrograma() {
  if (!g_pastaFixada.empty()) return g_pastaFixada;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

void fixarPastaDoPrograma(std::string pasta) { g_pastaFixada = std::move(pasta); }

}  // namespace dados
