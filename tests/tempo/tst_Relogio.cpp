// The shop's day is the local one: the clock reads the machine's time zone, so a plan made or
// a payment judged in the evening belongs to that day even when UTC's date has already turned;
// and an instalment is overdue from the first second after its due day began.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "dados/Parcelas.h"
#include "engine/Value.h"
#include "relogio/Relogio.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

TEST(RelogioLocal, EmSaoPauloANoiteAindaEDiaQuandoOUtcJaVirou) {
  const char* fuso = std::getenv("TZ");
  ASSERT_EQ(std::string(fuso ? fuso : ""), "America/Sao_Paulo") << "set by the test's CTest entry";
  tzset();

  // 23/12/2026 01:30:00 UTC is 22/12/2026 22:30:00 in São Paulo (UTC-3, no summer time).
  const std::time_t instante = system_clock::to_time_t(sys_days{2026y / 12 / 23} + 1h + 30min);
  EXPECT_EQ(relogio::localDe(instante), local_days{2026y / 12 / 22} + 22h + 30min);

  // The real clock, unset by any test: three hours behind UTC.
  relogio::fixar(std::nullopt);
  const std::time_t antes = std::time(nullptr);
  const relogio::Instante agora = relogio::agora();
  const std::time_t depois = std::time(nullptr);
  EXPECT_GE(agora, local_seconds{seconds{antes}} - 3h);
  EXPECT_LE(agora, local_seconds{seconds{depois}} - 3h);
}

// Overdue when the due day's start is earlier than now: at 00:00:00 exactly it is not yet.
TEST(RegraDeVencimento, VencidaAPartirDoPrimeiroSegundoDoDia) {
  const engine::Value vencimento(engine::Day{2026y / 3 / 10});
  const local_days dia{2026y / 3 / 10};
  const struct {
    const char* caso;
    relogio::Instante agora;
    bool vencida;
  } casos[] = {
      {"véspera, 23:59:59", dia - 1s, false},
      {"o dia, 00:00:00 em ponto", dia + 0s, false},
      {"o dia, 00:00:01", dia + 1s, true},
      {"o dia, 23:59:59", dia + 24h - 1s, true},
      {"um ano depois", local_days{2027y / 3 / 10} + 0s, true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(dados::estaVencida(vencimento, c.agora), c.vencida) << c.caso;
}

}  // namespace
