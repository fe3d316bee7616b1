#pragma once

#include <cstdint>
#include <string>

#include "engine/Query.h"
#include "engine/Value.h"
#include "relogio/Relogio.h"

namespace dados {

// The open (unpaid) instalments of one client, the query that the client register, the
// instalment grid and the payment window share.
engine::Query consultaParcelasEmAberto(std::int64_t codCliente);

// No instalment at all, with the fields of tblVencimentos: what a window lists while there is
// no current client, so that its grid and labels show an empty list rather than the last one.
engine::Query consultaNenhumaParcela();

// An instalment is overdue once its due day has begun: a due date carries no time of day, so
// one due today already counts. A due date that is no date at all (missing, "ontem", a number,
// "2025-02-30": shown as stored, not as a date) counts as overdue too, so that an open
// instalment whose due day nobody can tell puts its client among the debtors.
bool estaVencida(const engine::Value& dtVencimento, relogio::Instante agora);

}  // namespace dados
