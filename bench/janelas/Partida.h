#pragma once

#include <cstdint>
#include <string>

namespace bancada {

// The monotonic clock in ns, the same in every process of the machine.
std::int64_t agoraNs();

// The child's side of the start-up in a new process: starts as main does on `banco`, prints
// agoraNs() once the main window is shown and its events are done. Returns the exit code.
int partidaNoFilho(const std::string& banco);

}  // namespace bancada
