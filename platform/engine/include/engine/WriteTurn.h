#pragma once

#include <chrono>
#include <string>

namespace engine {

// How long a write waits for another program to let go of the data file before it gives up
// with "bloqueado por outro programa": 5 s, or the milliseconds in ZELMORA_ESPERA_DO_ARQUIVO_MS
// (read at every wait, so a test can shorten it).
std::chrono::milliseconds busyTimeout();

// The turn of one writer to the data file `file`. Copies of the program queue for it on
// "<file>-fila", in the order they came: SQLite alone lets a copy whose writes follow one
// another closely win the lock again and again, while another polls and sleeps. Held for the
// life of the object; a process that dies gives it up. Where the queue cannot be kept (a folder
// or a lock file this user may not write) it holds nothing, and SQLite's own wait serves.
// A turn asked again by the thread that holds it (the upgrade holds it across its copy and its
// steps) is granted at once: waiting would be waiting for itself.
class WriteTurn {
 public:
  // Waits until `deadline`, then throws the "bloqueado" EngineError (SQLITE_BUSY).
  WriteTurn(const std::string& file, std::chrono::steady_clock::time_point deadline);
  ~WriteTurn();
  WriteTurn(const WriteTurn&) = delete;
  WriteTurn& operator=(const WriteTurn&) = delete;

 private:
  std::string arquivo_;
  int fd_ = -1;
};

}  // namespace engine
