/*
 * Decides which store the program opens, looking again at each call rather than remembering an
 * answer. Both the server file and the data file are sought in the folder of pastaDoPrograma, so a
 * folder fixed beforehand moves the two together. Without a fixed folder, Linux's /proc/self/exe
 * link tells where the executable lies.
 */
#include "dados/Caminho.h"

#include <filesystem>
#include <fstream>

#include "engine/Database.h"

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

std::string servidorDoArquivo(const std::string& caminhoDoArquivoDoServidor) {
  std::ifstream arquivo(caminhoDoArquivoDoServidor);
  std::string conexao, linha;
  while (std::getline(arquivo, linha)) {
    const auto inicio = linha.find_first_not_of(" \t\r");
    if (inicio == std::string::npos || linha[inicio] == '#') continue;
    const auto fim = linha.find_last_not_of(" \t\r");
    // Settings may be spread over lines: "host=loja" and "dbname=zelmora" become "host=loja
    // dbname=zelmora".
    if (!conexao.empty()) conexao += ' ';
    conexao += linha.substr(inicio, fim - inicio + 1);
  }
  return engine::nomeDoServidor(conexao);
}

std::string caminhoDoBanco() {
  std::string pasta = pastaDoPrograma();
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  const std::string servidor = pasta + std::string(kNomeDoArquivoDoServidor);
  std::error_code ignorado;
  // The file's presence alone decides: even a blank one does not fall back to the data file.
  if (std::filesystem::exists(servidor, ignorado)) return servidorDoArquivo(servidor);
  return caminhoDoBanco(pastaDoPrograma());
}

std::string pastaDoPrograma() {
  if (!g_pastaFixada.empty()) return g_pastaFixada;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

void fixarPastaDoPrograma(std::string pasta) { g_pastaFixada = std::move(pasta); }

}  // namespace dados
