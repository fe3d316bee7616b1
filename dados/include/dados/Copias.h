#pragma once

#include <chrono>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "arquivos/ArquivosDoPrograma.h"
#include "engine/Database.h"

// Where the program keeps copies of the data file, and the daily copy made at start-up.
namespace dados {

inline constexpr std::string_view kPastaDasCopias = arquivos::kPastaDasCopias;
inline constexpr std::size_t kCopiasDiariasGuardadas = 7;

// The folder "copias" beside the data file.
std::string pastaDasCopias(const std::string& caminhoDoBanco);
// "zelmora-2026-12-22.mdb": the day in the name, so that names sort as the days do.
std::string nomeDaCopiaDoDia(std::chrono::year_month_day dia);
// Where the file in use is kept when a copy is restored over it.
std::string caminhoAntesDaRestauracao(const std::string& caminhoDoBanco);

// The daily copies in `pasta`, oldest first by name; other files there are not ours and not
// listed.
std::vector<std::string> copiasDiarias(const std::string& pasta);
// The same, the most recently made first (by the time each was written, whatever day its name
// gives: a clock set wrong names a copy wrongly, not when it was made).
std::vector<std::string> copiasDiariasPelaFeitura(const std::string& pasta);

enum class CopiaDoDia { Feita, JaHavia };

// The copy was refused because the data file itself is damaged; `what()` is the engine's
// account (SQLite's findings included), for a message's details.
class ArquivoDanificado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// False when today's copy of `db` is already in its "copias" folder, or the store keeps no
// copies of its own (a server).
bool faltaACopiaDoDia(const engine::Database& db, std::chrono::year_month_day hoje);

// Today's copy of `db` into its "copias" folder (made if missing, owner-only), unless there
// is one already. Once a new copy is written and checked, only kCopiasDiariasGuardadas daily
// copies are kept: it and the most recently made of the others. A copy refused or failed
// deletes none. Throws ArquivoDanificado when the file is damaged, and otherwise
// (std::exception with a message naming the folder) when the copy could not be made.
CopiaDoDia fazerCopiaDoDia(const engine::Database& db, std::chrono::year_month_day hoje,
                           const engine::Progress& andamento = {});

// The full path of the most recently made daily copy in `pasta` that reads as sound (the
// engine's quick check, each on a connection of its own); empty when there is none.
// `andamento` or `parada` may stop the search, which then gives empty.
std::string copiaSaMaisRecente(const std::string& pasta, const engine::Progress& andamento = {},
                               std::stop_token parada = {});

}  // namespace dados
