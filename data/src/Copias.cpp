/*
 * Keeps a short run of daily copies in a folder beside the data file. The file name carries all
 * the bookkeeping: it tells whether today's copy exists, which files are daily copies and which
 * are oldest, so no index is stored. fazerCopiaDoDia drives the rest: prepare the folder, copy if
 * needed, then prune. An exception from the copy leaves before the pruning, so the old copies
 * stay.
 */
#include "dados/Copias.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "dados/Caminho.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

namespace dados {
namespace {

namespace fs = std::filesystem;

// Compiled once, on first use. It checks the shape of the name and not the calendar, so month 99
// would match too.
const std::regex& padraoDaCopiaDiaria() {
  static const std::regex padrao(R"(zelmora-\d{4}-\d{2}-\d{2}\.mdb)");
  return padrao;
}

std::string citado(const std::string& caminho) { return "\"" + caminho + "\""; }

// The system's own words are English: kept only for a cause not named here.
std::string motivo(const std::error_code& ec) {
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
      ec == std::errc::read_only_file_system)
    return "sem permissão para gravar onde ela ficaria";
  if (ec == std::errc::no_space_on_device) return "não há espaço livre no disco";
  return ec.message();
}

void criarPasta(const std::string& pasta) {
  std::error_code ec;
  // A folder already there is accepted with the permissions it has; the owner-only mode further
  // down is for one made here.
  if (fs::is_directory(pasta, ec)) return;
  if (fs::exists(pasta, ec)) {
    throw std::runtime_error(citado(pasta) + " existe e não é uma pasta");
  }
  if (!fs::create_directory(pasta, ec) || ec) {
    throw std::runtime_error("Não foi possível criar a pasta " + citado(pasta) + " (" + motivo(ec) +
                             ")");
  }
  // Replaces whatever mode the umask gave. The result in ec is not read, so a file system without
  // such permissions does not stop the copy.
  fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::replace, ec);
}

// A copy killed midway leaves its "zelmora-….mdb.parcial-<pid>" behind. One still being
// written by another copy of the program is recent: those are left alone.
void removerCopiasInterrompidas(const std::string& pasta) {
  static const std::regex parcial(R"(zelmora-\d{4}-\d{2}-\d{2}\.mdb\.parcial-\d+)");
  std::error_code ec;
  const auto limite = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entrada : fs::directory_iterator(pasta, ec)) {
    if (!std::regex_match(entrada.path().filename().string(), parcial)) continue;
    // When the time cannot be read, last_write_time returns the earliest time there is, which
    // would look old; testing ec keeps such a file.
    if (entrada.last_write_time(ec) < limite && !ec) fs::remove(entrada.path(), ec);
  }
}

}  // namespace

std::string pastaDasCopias(const std::string& caminhoDoBanco) {
  // A bare file name has no parent, and the result is then a path relative to the current
  // directory.
  fs::path pasta = fs::path(caminhoDoBanco).parent_path();
  return (pasta / kPastaDasCopias).string();
}

std::string nomeDaCopiaDoDia(std::chrono::year_month_day dia) {
  // The usual name takes 22 characters and the final zero. The padding to fixed widths is what
  // makes text order equal day order.
  char nome[32];
  std::snprintf(nome, sizeof nome, "zelmora-%04d-%02u-%02u.mdb", static_cast<int>(dia.year()),
                static_cast<unsigned>(dia.month()), static_cast<unsigned>(dia.day()));
  return nome;
}

std::string caminhoAntesDaRestauracao(const std::string& caminhoDoBanco) {
  return caminhoDoBanco + std::string(arquivos::kSufixoAntesDaRestauracao);
}

std::vector<std::string> copiasDiarias(const std::string& pasta) {
  std::vector<std::string> nomes;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list instead of an exception.
  for (const auto& entrada : fs::directory_iterator(pasta, ec)) {
    const std::string nome = entrada.path().filename().string();
    if (std::regex_match(nome, padraoDaCopiaDiaria()) && entrada.is_regular_file(ec)) {
      nomes.push_back(nome);
    }
  }
  // Directory entries come in no particular order, and the pruning relies on the oldest being
  // first.
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

CopiaDoDia fazerCopiaDoDia(const engine::Database& db, std::chrono::year_month_day hoje,
                           const engine::Andamento& andamento) {
  // A server's copies are its own: no folder is made beside a path it does not have.
  if (!db.hasWholeStoreCopies()) {
    throw engine::EngineError("Este banco de dados não guarda cópias do dia no computador",
                              engine::EngineError::kNotAvailable);
  }
  const std::string pasta = pastaDasCopias(db.path());
  criarPasta(pasta);
  const fs::path destino = fs::path(pasta) / nomeDaCopiaDoDia(hoje);
  std::error_code ec;
  const CopiaDoDia feita = fs::exists(destino, ec) ? CopiaDoDia::JaHavia : CopiaDoDia::Feita;
  if (feita == CopiaDoDia::Feita) db.copyTo(destino.string(), andamento);

  // Only after today's copy is safe do the old ones go.
  std::vector<std::string> copias = copiasDiarias(pasta);
  // With 9 copies, i = 0 and i = 1 pass the test and the two oldest go. The sum on the left avoids
  // size() - 7, which would wrap around to a huge number with fewer than 7 copies.
  for (std::size_t i = 0; i + kCopiasDiariasGuardadas < copias.size(); ++i) {
    // A copy that cannot be removed is no failure: it is still listed at the next call and tried
    // again.
    fs::remove(fs::path(pasta) / copias[i], ec);
  }
  removerCopiasInterrompidas(pasta);
  return feita;
}

}  // namespace dados
