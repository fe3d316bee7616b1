#pragma once

#include <string>
#include <vector>

#include "engine/Database.h"
#include "engine/Day.h"
#include "engine/Value.h"

namespace dados {

// The debtors' report as one read-only statement in the store's own SQL, with its values:
// one row per client with an overdue instalment, in this order of columns.
enum ColunaDeDevedores {
  kCodigo,
  kNome,
  kTelefone,
  kCidade,
  kParcelasVencidas,  // those with no readable day among them
  kValorVencido,      // each amount rounded to the centavo (null or 0 when none)
  kVencidasSemValor,  // overdue instalments with no readable amount (in no sum)
  kMenorDia,          // the earliest readable due day, overdue or not
  kAVencer,
  kVencidoAte30Dias,  // then 31 to 60, 61 to 90, 91 to 180 and more than 180 days late
  kVencidoSemData = kVencidoAte30Dias + 5,  // how many overdue have no readable day
  kValorVencidoSemData,                     // and their sum
};

struct ConsultaDeDevedores {
  std::string sql;
  std::vector<engine::Value> valores;
};

// `ultimoDiaVencido`: the last due day that is overdue; days late count from `hoje`. Asks the
// file whether it has the open-instalments index the statement reads.
ConsultaDeDevedores consultaDeDevedores(engine::Database& banco, engine::Day ultimoDiaVencido,
                                        engine::Day hoje);

}  // namespace dados
