/*
 * Decides where the program's data lives and prepares that place on a first start. The program's
 * folder is looked up first; whether a package folder sits beside it tells an installed copy,
 * whose data goes to a folder of the user, from one that keeps its data next to the executable.
 * The store's path then comes from that folder, unless a server file there names a server instead.
 * The folder must be prepared before the empty file is copied into it.
 */
#include "dados/Caminho.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/Database.h"

namespace fs = std::filesystem;

namespace dados {
namespace {
// While empty, the executable's own folder is used; once set, the package and data paths worked
// out afterwards follow it.
std::string g_pastaFixada;

std::string pastaDoUsuario(const char* home) {
  if (home && *home) return home;
  if (const passwd* conta = getpwuid(getuid()); conta && conta->pw_dir) return conta->pw_dir;
  return "/";
}

std::string comBarra(std::string pasta) {
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  return pasta;
}

// Reads errno as the failed call left it, so a caller that runs anything in between must put it
// back first.
[[noreturn]] void falhar(const std::string& texto) {
  throw std::runtime_error(texto + ": " + std::strerror(errno));
}
}  // namespace

std::string caminhoDoBanco(std::string_view pasta) {
  return comBarra(std::string(pasta)) + std::string(kNomeDoArquivo);
}

// Joins the file's lines into one connection text: "host=caixa", "# nota" and "dbname=loja" give
// "host=caixa dbname=loja". A '#' opens a comment only as the first character after blanks.
std::string servidorDoArquivo(const std::string& caminhoDoArquivoDoServidor) {
  std::ifstream arquivo(caminhoDoArquivoDoServidor);
  std::string conexao, linha;
  while (std::getline(arquivo, linha)) {
    const auto inicio = linha.find_first_not_of(" \t\r");
    if (inicio == std::string::npos || linha[inicio] == '#') continue;
    const auto fim = linha.find_last_not_of(" \t\r");
    if (!conexao.empty()) conexao += ' ';
    conexao += linha.substr(inicio, fim - inicio + 1);
  }
  return engine::serverName(conexao);
}

std::string caminhoDoArquivoDoServidor() {
  return comBarra(pastaDosDados()) + std::string(kNomeDoArquivoDoServidor);
}

std::string caminhoDoBanco() {
  const std::string servidor = caminhoDoArquivoDoServidor();
  std::error_code ignorado;
  // The file's mere presence selects the server; an error while looking counts as absent and leads
  // to the local file.
  if (fs::exists(servidor, ignorado)) return servidorDoArquivo(servidor);
  return caminhoDoBanco(pastaDosDados());
}

std::string pastaDoPrograma() {
  if (!g_pastaFixada.empty()) return g_pastaFixada;
  return fs::read_symlink("/proc/self/exe").parent_path().string();
}

void fixarPastaDoPrograma(std::string pasta) { g_pastaFixada = std::move(pasta); }

std::string pastaDoPacote(const fs::path& pastaDoExecutavel) {
  fs::path executavel = pastaDoExecutavel.lexically_normal();
  // A trailing slash leaves an empty last part, and parent_path would then only strip the slash:
  // "/opt/x/bin/" must become "/opt/x/bin" for the search to happen in "/opt/x".
  if (!executavel.has_filename()) executavel = executavel.parent_path();  // "…/bin/"
  const fs::path pacote = executavel.parent_path() / kPastaDoPacote;
  std::error_code ignorado;
  return fs::is_directory(pacote, ignorado) ? pacote.string() : std::string();
}

std::string pastaDoPacote() { return pastaDoPacote(pastaDoPrograma()); }

bool instalado() { return !pastaDoPacote().empty(); }

std::string pastaDosDados(const fs::path& pastaDoExecutavel, const char* xdgDataHome,
                          const char* home) {
  if (pastaDoPacote(pastaDoExecutavel).empty()) return pastaDoExecutavel.string();
  fs::path base = xdgDataHome ? fs::path(xdgDataHome) : fs::path();
  // An unset, empty or relative XDG_DATA_HOME all end here, falling back to the home folder.
  if (!base.is_absolute()) base = fs::path(pastaDoUsuario(home)) / ".local/share";
  return (base / kPastaDosDadosDoUsuario).string();
}

std::string pastaDosDados() {
  return pastaDosDados(pastaDoPrograma(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void prepararPastaDosDados() {
  if (!instalado()) return;
  const fs::path pasta = pastaDosDados();
  std::error_code erro;
  if (fs::is_directory(pasta, erro)) {
    // A folder its user cannot enter hides the data file: never taken for a first start.
    if (::access(pasta.c_str(), R_OK | W_OK | X_OK) != 0)
      throw std::runtime_error("Sem permissão para usar a pasta de dados \"" + pasta.string() +
                               "\": o usuário que executa o programa não pode abri-la");
    // An existing folder keeps the permissions it has; only one made below is set to 0700.
    return;
  }
  // Something else under that name is the user's: never changed, nor taken for the folder.
  if (fs::exists(fs::symlink_status(pasta, erro))) {
    throw std::runtime_error("Não foi possível usar a pasta de dados \"" + pasta.string() +
                             "\": há um arquivo com esse nome, que não é uma pasta");
  }
  // An error here is not checked, because mkdir then fails for the missing parent and reports it.
  fs::create_directories(pasta.parent_path(), erro);
  // mkdir's mode passes through the umask, which may take the owner's bits too: set it after.
  if (::mkdir(pasta.c_str(), 0700) != 0 && errno != EEXIST)
    falhar("Não foi possível criar a pasta de dados \"" + pasta.string() + "\"");
  if (::chmod(pasta.c_str(), 0700) != 0)
    falhar("Não foi possível proteger a pasta de dados \"" + pasta.string() + "\"");
}

std::string arquivoVazioDoPacote() {
  const std::string pacote = pastaDoPacote();
  return pacote.empty() ? std::string() : caminhoDoBanco(pacote);
}

void copiarArquivoVazio(const std::string& origem, const std::string& destino) {
  std::ifstream entrada(origem, std::ios::binary);
  if (!entrada) falhar("Não foi possível ler o arquivo de dados vazio \"" + origem + "\"");
  // O_EXCL makes an existing destination an error, so a data file already there is never
  // overwritten.
  const int fd = ::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) falhar("Não foi possível criar o arquivo de dados \"" + destino + "\"");
  char bloco[65536];
  bool inteiro = true;
  // The last, short read sets the stream's fail state but still delivers bytes, so gcount decides:
  // 70000 bytes come as 65536, 4464 and then 0.
  while (inteiro && entrada.read(bloco, sizeof bloco).gcount() > 0) {
    const char* resto = bloco;
    for (auto falta = static_cast<size_t>(entrada.gcount()); falta > 0 && inteiro;) {
      // write may take fewer bytes than asked; the inner loop goes on from where it stopped.
      const ssize_t escritos = ::write(fd, resto, falta);
      inteiro = escritos > 0;
      if (inteiro) resto += escritos, falta -= static_cast<size_t>(escritos);
    }
  }
  // bad() tells a read error from the plain end of the file, fchmod restores bits the umask took,
  // and fsync reports disk errors before success is assumed.
  inteiro = inteiro && !entrada.bad() && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
  // close and unlink may change errno, and the message needs the first failure's.
  const int errnoDaEscrita = errno;
  ::close(fd);
  if (!inteiro) {
    ::unlink(destino.c_str());  // a half copy must not pass for a data file later
    errno = errnoDaEscrita;
    falhar("Não foi possível criar o arquivo de dados \"" + destino + "\"");
  }
}

}  // namespace dados
