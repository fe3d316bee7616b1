#pragma once

#include <chrono>
#include <string>

namespace ferramentas {

// Creates a new, empty data file of the newest schema version, readable and writable by its
// owner only. Refuses (std::runtime_error) a path that already exists.
void criarBanco(const std::string& caminho);

// Adds demo clients and instalments around `hoje`: overdue, due today, due later and paid
// ones, a name with an apostrophe and names with accented capitals. One payment is made today
// at 09:30, or at `horaDeAgora` (the time of day the demo is made) when that is earlier, so that
// nothing on record lies in the future.
void preencherDemo(const std::string& caminho, std::chrono::year_month_day hoje,
                   std::chrono::minutes horaDeAgora = std::chrono::hours{24});

}  // namespace ferramentas
