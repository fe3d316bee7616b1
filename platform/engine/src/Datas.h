#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Value.h"

namespace engine::detalhe {

// "yyyy-mm-dd", as the file keeps a date (engine/Day.h writes it); a time of day after it
// ("2024-12-10 00:00:00", as some tools write) is ignored. Impossible days (2023-02-29) are
// refused.
std::optional<Day> diaDeIso(std::string_view texto);
// A date field's stored text: ISO as above, or "dd/mm/yyyy", day first, as this program shows
// and its users type dates (a file filled by hand in the sqlite3 shell may hold them so).
std::optional<Day> diaGuardado(std::string_view texto);

}  // namespace engine::detalhe
