/*
 * Gives local wall-clock time in whole seconds, or the instant set by fixar, which hoje also
 * follows through agora.
 */
#include "relogio/Relogio.h"

#include <ctime>

namespace relogio {
namespace {
std::optional<Instante> g_fixado;
}

Instante agora() {
  if (g_fixado) return *g_fixado;
  return localDe(std::time(nullptr));
}

Instante localDe(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  using namespace std::chrono;
  // tm counts years from 1900 and months from 0: 124 and 2 give March 2024.
  const local_days dia{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  return dia + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::chrono::year_month_day hoje() {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(agora())};
}

void fixar(std::optional<Instante> instante) { g_fixado = instante; }

}  // namespace relogio
