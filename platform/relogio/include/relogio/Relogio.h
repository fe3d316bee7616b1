#pragma once

#include <chrono>
#include <ctime>
#include <optional>

// The program's one source of the current date and time, so that tests can set the day.
namespace relogio {

using Instante = std::chrono::local_seconds;  // wall-clock time on this machine

Instante agora();
// The wall-clock time on this machine (its time zone, TZ) at a moment of the system clock.
Instante localDe(std::time_t instante);
std::chrono::year_month_day hoje();

// Tests freeze the clock at `instante`; nullopt gives the real clock back.
void fixar(std::optional<Instante> instante);

}  // namespace relogio
