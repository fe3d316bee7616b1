#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace engine {

// A server that answers nothing (stopped, a dead link) is given up after this long: the
// connection is dropped, so the server rolls back what was in progress, and the next action
// connects again.
inline constexpr std::chrono::seconds kServerTimeout{15};

// What the program does while a statement waits on the server, so that its windows go on
// drawing and the user may give up. `waiting` is called about every tenth of a second, on the
// thread that waits, with the store as messages name it and how long it has waited; false
// gives up at once, as the deadline would. `finished` is called once the wait is over, when
// `waiting` was called at all. Without one the engine just waits, up to the deadline.
struct ServerWait {
  std::function<bool(const std::string& database, std::chrono::milliseconds waited)> waiting;
  std::function<void()> finished;
};
void setServerWait(ServerWait wait);

}  // namespace engine
