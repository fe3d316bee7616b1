#pragma once

#include <string>

namespace bancada {

// Runs this same program again with the single argument `argumento` (a benchmark program's
// child mode) and returns what it wrote on standard output. Throws when it cannot be started,
// ends on a signal or with a code other than 0, or writes nothing.
std::string saidaDoFilho(const std::string& argumento);

}  // namespace bancada
