#include "arquivos/Sobras.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

namespace arquivos {
namespace {
namespace fs = std::filesystem;
}

std::string temporarioDe(const std::string& destino) {
  return destino + ".parcial-" + std::to_string(::getpid());
}

bool ehSobra(const std::string& nome) {
  // A file SQLite kept beside a temporary copy goes with it.
  static const std::regex parcial(R"(.+\.parcial-[A-Za-z0-9]{1,20}(-journal|-wal|-shm)?)");
  // mkstemp's six letters after a PDF's or a CSV's name, as earlier versions wrote them.
  static const std::regex antigo(R"(.+\.(csv|pdf|CSV|PDF)\.[A-Za-z0-9]{6})");
  return std::regex_match(nome, parcial) || std::regex_match(nome, antigo);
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
