#pragma once

#include <vector>

#include "engine/Value.h"

namespace janelas {

// The due dates of a plan of `prestações` monthly instalments made on `hoje`: the first one
// month after the current month, each on today's day of the month, or on the last day of a
// month that lacks it (made on 31 January: 28 or 29 February, 31 March, 30 April, ...).
std::vector<engine::Day> vencimentosDoPlano(engine::Day hoje, int prestacoes);

}  // namespace janelas
