#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace engine {

// A server that answers nothing (stopped, a dead link) is given up after this long: the
// connection is dropped, so the server rolls back what was in progress, and the next action
// connects again.
inline constexpr std::chrono::seconds kPrazoDoServidor{15};

// What the program does while a statement waits on the server, so that its windows go on
// drawing and the user may give up. `esperando` is called about every tenth of a second, on the
// thread that waits, with the store as messages name it and how long it has waited; false
// gives up at once, as the deadline would. `terminou` is called once the wait is over, when
// `esperando` was called at all. Without one the engine just waits, up to the deadline.
struct EsperaPeloServidor {
  std::function<bool(const std::string& banco, std::chrono::milliseconds decorrido)> esperando;
  std::function<void()> terminou;
};
void fixarEsperaPeloServidor(EsperaPeloServidor espera);

}  // namespace engine
