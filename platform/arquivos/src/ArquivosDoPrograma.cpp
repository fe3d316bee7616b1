#include "arquivos/ArquivosDoPrograma.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace arquivos {
namespace {

namespace fs = std::filesystem;

struct EmUso {
  std::mutex trava;
  std::vector<std::string> canonicos;  // one entry per holder: several windows open one file
};

EmUso& emUso() {
  static EmUso e;
  return e;
}

// The path as the file system resolves it; a name not there yet keeps its last parts as given,
// after the folders before them are resolved. A link to a file not there yet (a journal between
// two writes) is followed too: a save through it would create that file.
fs::path canonico(const std::string& caminho) {
  std::error_code ec;
  fs::path atual = fs::absolute(caminho, ec);
  if (ec) atual = caminho;
  for (int saltos = 0; saltos < 40; ++saltos) {
    fs::path resolvido = fs::weakly_canonical(atual, ec);
    if (ec) return atual.lexically_normal();
    if (!fs::is_symlink(resolvido, ec)) return resolvido;
    const fs::path alvo = fs::read_symlink(resolvido, ec);
    if (ec) return resolvido;
    atual = alvo.is_absolute() ? alvo : resolvido.parent_path() / alvo;
  }
  return atual.lexically_normal();
}

bool comeca(const std::string& texto, const std::string& inicio) {
  return texto.size() > inicio.size() && texto.compare(0, inicio.size(), inicio) == 0;
}

bool soDigitos(std::string_view texto) {
  return !texto.empty() &&
         std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What `destino` (resolved) is of the data file `dados` (resolved), by name; empty when nothing.
std::string peloNome(const fs::path& destino, const fs::path& dados) {
  const std::string d = dados.string();
  const std::string alvo = destino.string();
  const std::string nome = "\"" + dados.filename().string() + "\"";
  if (alvo == d) return "é o próprio arquivo de dados do programa";
  for (const char* diario : {"-wal", "-shm", "-journal"}) {
    if (alvo == d + diario) {
      return "é o diário do arquivo de dados " + nome +
             ", onde o SQLite guarda alterações ainda não passadas para ele";
    }
  }
  if (alvo == d + "-fila") {
    return "é a fila de gravação do arquivo de dados " + nome +
           ", pela qual as cópias do programa se revezam para gravar";
  }
  if (alvo == d + std::string(kSufixoAntesDaRestauracao)) {
    return "é a cópia que o programa guardou do arquivo de dados " + nome +
           " antes da última restauração";
  }
  const std::string antesDaVersao = d + std::string(kSufixoAntesDaVersao);
  if (comeca(alvo, antesDaVersao)) {
    const std::string resto = alvo.substr(antesDaVersao.size());
    if (soDigitos(resto.substr(0, resto.find('.')))) {
      return "é a cópia que o programa guardou do arquivo de dados " + nome +
             " antes de atualizá-lo";
    }
  }
  const fs::path copias = canonico((dados.parent_path() / kPastaDasCopias).string());
  if (destino.parent_path() == copias || destino == copias) {
    return "fica na pasta \"" + copias.string() +
           "\", onde o programa guarda as cópias diárias do arquivo de dados";
  }
  return {};
}

// A second name of one of those files (a hard link, a link the resolution could not follow):
// the same file on disk.
std::string peloArquivo(const fs::path& destino, const fs::path& dados) {
  std::error_code ec;
  if (!fs::exists(destino, ec)) return {};
  const auto mesmoQue = [&](const fs::path& protegido) {
    std::error_code e;
    return fs::equivalent(destino, protegido, e) && !e;
  };
  for (const auto& pasta : {dados.parent_path(), dados.parent_path() / kPastaDasCopias}) {
    for (const auto& entrada : fs::directory_iterator(pasta, ec)) {
      const std::string motivo = peloNome(canonico(entrada.path().string()), dados);
      if (!motivo.empty() && mesmoQue(entrada.path())) return motivo;
    }
  }
  return {};
}

}  // namespace

ArquivoDeDadosEmUso::ArquivoDeDadosEmUso(const std::string& caminho)
    : canonico_(canonico(caminho).string()) {
  std::lock_guard trava(emUso().trava);
  emUso().canonicos.push_back(canonico_);
}

ArquivoDeDadosEmUso::~ArquivoDeDadosEmUso() {
  std::lock_guard trava(emUso().trava);
  auto& lista = emUso().canonicos;
  const auto este = std::find(lista.begin(), lista.end(), canonico_);
  if (este != lista.end()) lista.erase(este);
}

std::string motivoParaNaoGravar(const std::string& destino) {
  std::vector<std::string> emUsoAgora;
  {
    std::lock_guard trava(emUso().trava);
    emUsoAgora = emUso().canonicos;
  }
  std::sort(emUsoAgora.begin(), emUsoAgora.end());
  emUsoAgora.erase(std::unique(emUsoAgora.begin(), emUsoAgora.end()), emUsoAgora.end());
  const fs::path alvo = canonico(destino);
  for (const std::string& dados : emUsoAgora) {
    std::string motivo = peloNome(alvo, dados);
    if (motivo.empty()) motivo = peloArquivo(alvo, dados);
    if (!motivo.empty()) return motivo;
  }
  return {};
}

std::string recusaDeGravacao(const std::string& destino, const std::string& motivo) {
  return "Não é possível gravar \"" + destino + "\": ele " + motivo +
         ". Escolha outro nome ou outra pasta.";
}

}  // namespace arquivos
