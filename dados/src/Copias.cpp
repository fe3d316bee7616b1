#include "dados/Copias.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "arquivos/Citado.h"
#include "dados/Caminho.h"
#include "engine/Database.h"
#include "engine/Day.h"
#include "engine/EngineError.h"

namespace dados {
namespace {

namespace fs = std::filesystem;

const std::regex& padraoDaCopiaDiaria() {
  static const std::regex padrao(R"(zelmora-\d{4}-\d{2}-\d{2}\.mdb)");
  return padrao;
}

using arquivos::citado;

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
  if (fs::is_directory(pasta, ec)) return;
  if (fs::exists(pasta, ec)) {
    throw std::runtime_error(citado(pasta) + " existe e não é uma pasta");
  }
  if (!fs::create_directory(pasta, ec) || ec) {
    throw std::runtime_error("Não foi possível criar a pasta " + citado(pasta) + " (" + motivo(ec) +
                             ")");
  }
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
    if (entrada.last_write_time(ec) < limite && !ec) fs::remove(entrada.path(), ec);
  }
}

}  // namespace

std::string pastaDasCopias(const std::string& caminhoDoBanco) {
  fs::path pasta = fs::path(caminhoDoBanco).parent_path();
  return (pasta / kPastaDasCopias).string();
}

std::string nomeDaCopiaDoDia(std::chrono::year_month_day dia) {
  return "zelmora-" + engine::isoDate(dia) + ".mdb";
}

std::string caminhoAntesDaRestauracao(const std::string& caminhoDoBanco) {
  return caminhoDoBanco + std::string(arquivos::kSufixoAntesDaRestauracao);
}

std::vector<std::string> copiasDiarias(const std::string& pasta) {
  std::vector<std::string> nomes;
  std::error_code ec;
  for (const auto& entrada : fs::directory_iterator(pasta, ec)) {
    const std::string nome = entrada.path().filename().string();
    if (std::regex_match(nome, padraoDaCopiaDiaria()) && entrada.is_regular_file(ec)) {
      nomes.push_back(nome);
    }
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

std::vector<std::string> copiasDiariasPelaFeitura(const std::string& pasta) {
  struct Copia {
    std::string nome;
    fs::file_time_type feitaEm;
  };
  std::vector<Copia> copias;
  for (std::string& nome : copiasDiarias(pasta)) {
    std::error_code ec;
    const auto feitaEm = fs::last_write_time(fs::path(pasta) / nome, ec);
    copias.push_back({std::move(nome), ec ? fs::file_time_type::min() : feitaEm});
  }
  std::stable_sort(copias.begin(), copias.end(), [](const Copia& a, const Copia& b) {
    return a.feitaEm != b.feitaEm ? a.feitaEm > b.feitaEm : a.nome > b.nome;
  });
  std::vector<std::string> nomes;
  nomes.reserve(copias.size());
  for (Copia& c : copias) nomes.push_back(std::move(c.nome));
  return nomes;
}

bool faltaACopiaDoDia(const engine::Database& db, std::chrono::year_month_day hoje) {
  if (!db.hasWholeStoreCopies()) return false;
  std::error_code ec;
  return !fs::exists(fs::path(pastaDasCopias(db.path())) / nomeDaCopiaDoDia(hoje), ec);
}

CopiaDoDia fazerCopiaDoDia(const engine::Database& db, std::chrono::year_month_day hoje,
                           const engine::Progress& andamento) {
  // A server's copies are its own: no folder is made beside a path it does not have.
  if (!db.hasWholeStoreCopies()) {
    throw engine::EngineError("Este banco de dados não guarda cópias do dia no computador",
                              engine::EngineError::kNotAvailable);
  }
  const std::string pasta = pastaDasCopias(db.path());
  criarPasta(pasta);
  const std::string nome = nomeDaCopiaDoDia(hoje);
  const fs::path destino = fs::path(pasta) / nome;
  std::error_code ec;
  if (fs::exists(destino, ec)) {
    removerCopiasInterrompidas(pasta);
    return CopiaDoDia::JaHavia;
  }
  try {
    db.copyTo(destino.string(), andamento);
  } catch (const engine::EngineError& erro) {
    if (erro.isDamaged()) throw ArquivoDanificado(erro.what());
    throw;
  }

  // Only once a sound copy is in place do old ones go: the one just made is kept whatever its
  // name, and the others by when they were made, so that a clock set back never has the new
  // copy sorted out at once.
  std::vector<std::string> outras = copiasDiariasPelaFeitura(pasta);
  std::erase(outras, nome);
  for (std::size_t i = kCopiasDiariasGuardadas - 1; i < outras.size(); ++i) {
    fs::remove(fs::path(pasta) / outras[i], ec);
  }
  removerCopiasInterrompidas(pasta);
  return CopiaDoDia::Feita;
}

std::string copiaSaMaisRecente(const std::string& pasta, const engine::Progress& andamento,
                               std::stop_token parada) {
  for (const std::string& nome : copiasDiariasPelaFeitura(pasta)) {
    const std::string caminho = (fs::path(pasta) / nome).string();
    try {
      if (engine::OpenDatabase(caminho)->quickCheck(andamento, parada).empty()) return caminho;
    } catch (const engine::EngineError&) {
      // A copy that cannot even be opened is no sound copy; a stop ends the search.
      if (parada.stop_requested() || (andamento && !andamento(0, 1))) return {};
    }
  }
  return {};
}

}  // namespace dados
