#include "arquivos/Sobras.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

namespace arquivos {
namespace {
namespace fs = std::filesystem;

// mkstemp's six letters are random; six that read as a word ("backup", "ANTIGO", "Antigo") or
// a number ("202612") are a name the user gave a copy of their own.
bool pareceAleatorio(const std::string& seis) {
  const auto todos = [&](std::size_t de, int (*classe)(int)) {
    return std::all_of(seis.begin() + de, seis.end(),
                       [&](char c) { return classe(static_cast<unsigned char>(c)) != 0; });
  };
  const bool capitalizada =
      std::isupper(static_cast<unsigned char>(seis[0])) && todos(1, ::islower);
  return !(todos(0, ::islower) || todos(0, ::isupper) || capitalizada || todos(0, ::isdigit));
}
}  // namespace

std::string temporarioDe(const std::string& destino) {
  return destino + ".parcial-" + std::to_string(::getpid());
}

bool ehSobra(const std::string& nome) {
  // A process number or mkstemp's six letters; a file SQLite kept beside a temporary copy goes
  // with it.
  static const std::regex parcial(
      R"(.+\.parcial-([0-9]{1,20}|[A-Za-z0-9]{6})(-journal|-wal|-shm)?)");
  // mkstemp's six letters after a PDF's or a CSV's name, as earlier versions wrote them.
  static const std::regex antigo(R"(.+\.(csv|pdf|CSV|PDF)\.[A-Za-z0-9]{6})");
  std::smatch partes;
  if (std::regex_match(nome, partes, parcial)) {
    const std::string depois = partes[1].str();
    return std::all_of(depois.begin(), depois.end(), ::isdigit) || pareceAleatorio(depois);
  }
  return std::regex_match(nome, antigo) && pareceAleatorio(nome.substr(nome.size() - 6));
}

void removerSobras(const std::string& pasta) {
  std::error_code ec;
  const auto limite = fs::file_time_type::clock::now() - kIdadeDasSobras;
  for (const auto& entrada : fs::directory_iterator(pasta, ec)) {
    if (!ehSobra(entrada.path().filename().string())) continue;
    // Only a plain file of this user: never through a link, never another user's work.
    struct stat st {};
    if (::lstat(entrada.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid()) {
      continue;
    }
    std::error_code e;
    if (fs::last_write_time(entrada.path(), e) < limite && !e) fs::remove(entrada.path(), e);
  }
}

}  // namespace arquivos
