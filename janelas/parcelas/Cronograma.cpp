#include "Cronograma.h"

#include <algorithm>

namespace janelas {

std::vector<engine::Day> vencimentosDoPlano(engine::Day hoje, int prestacoes) {
  using namespace std::chrono;
  std::vector<engine::Day> vencimentos;
  vencimentos.reserve(static_cast<std::size_t>(std::max(prestacoes, 0)));
  const year_month mesDeHoje{hoje.year(), hoje.month()};
  for (int k = 1; k <= prestacoes; ++k) {
    // Each date is counted from today's month, not from the previous due date, so a plan made
    // on the 31st comes back to the 31st after passing through a shorter month.
    const year_month mes = mesDeHoje + months{k};
    const day ultimoDia = year_month_day_last{mes.year(), month_day_last{mes.month()}}.day();
    vencimentos.push_back(mes / std::min(hoje.day(), ultimoDia));
  }
  return vencimentos;
}

}  // namespace janelas
