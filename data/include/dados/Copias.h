#pragma once

#include <chrono>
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

// The daily copies in `pasta`, oldest first; other files there are not ours and not listed.
std::vector<std::string> copiasDiarias(const std::string& pasta);

enum class CopiaDoDia { Feita, JaHavia };

// Today's copy of `db` into its "copias" folder (made if missing, owner-only), unless there
// is one already; then only the newest kCopiasDiariasGuardadas daily copies are kept. Throws
// (std::exception with a message naming the folder) when the copy could not be made.
CopiaDoDia fazerCopiaDoDia(const engine::Database& db, std::chrono::year_month_day hoje,
                           const engine::Andamento& andamento = {});

}  // namespace dados
