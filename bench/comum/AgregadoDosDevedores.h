#pragma once

#include <string>
#include <vector>

#include "relogio/Relogio.h"

namespace bancada {

// The debtors' report as anyone would write it by hand in SQL, for the baselines: the open
// instalments grouped by client, a count, sum and earliest day of the overdue ones, the sum of
// those not yet due and one sum per days-late range (each FILTER/CASE comparing the stored
// day), joined with the client's name, phone and city, largest overdue amount first. Amounts
// rounded to the centavo before they are added, as the report adds them. Due days compared as
// ISO days: the benchmark files hold nothing else, so it gives the report's figures there. Names
// quoted, as the server keeps them.
struct AgregadoDosDevedores {
  std::string sql;
  std::vector<std::string> parametros;  // ISO days, ?1.. (SQLite) or $1.. (PostgreSQL)
};

enum class Dialeto { sqlite, postgres };

AgregadoDosDevedores agregadoDosDevedores(Dialeto dialeto, relogio::Instante agora);

}  // namespace bancada
