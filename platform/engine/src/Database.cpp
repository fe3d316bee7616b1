/*
 * Gives the whole-file operations a body that throws kNotAvailable, so a store without its own
 * version refuses the call instead of seeming to succeed.
 */
#include "engine/Database.h"

#include "engine/EngineError.h"

namespace engine {
namespace {

// Being noreturn, it lets callers that must return a value end without a return statement.
[[noreturn]] void semCopias() {
  throw EngineError("Cópias do arquivo inteiro não estão disponíveis neste tipo de armazenamento",
                    EngineError::kNotAvailable);
}

}  // namespace

std::string Database::checkIntegrity(const Progress&) const { semCopias(); }
std::string Database::quickCheck(const Progress&, std::stop_token) const { semCopias(); }
void Database::copyTo(const std::string&, const Progress&) const { semCopias(); }
void Database::keepAsIs(const std::string&, const Progress&) const { semCopias(); }
void Database::restoreFrom(const std::string&, const Progress&) { semCopias(); }

}  // namespace engine
