/*
 * Classifies an error by the low byte of SQLite's extended code.
 */
#include "engine/EngineError.h"

#include <sqlite3.h>

namespace engine {

bool EngineError::isBusy() const {
  if (code_ == kServerBusy) return true;
  // Masking a negative code could yield 5, SQLITE_BUSY.
  if (code_ < 0) return false;
  const int primario = code_ & 0xff;
  return primario == SQLITE_BUSY || primario == SQLITE_LOCKED;
}

bool EngineError::isDamaged() const { return code_ >= 0 && (code_ & 0xff) == SQLITE_CORRUPT; }

}  // namespace engine
