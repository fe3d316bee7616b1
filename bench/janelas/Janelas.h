#pragma once

#include <string>

namespace benchmark {
class State;
}

namespace bancada {

// Points the windows at the folder of `banco` (they find zelmora.mdb by the program's rule).
void usarBanco(const std::string& banco);

// Any message box during a measurement is a failure of the measurement: nothing the
// benchmarks do should ask the user anything.
void falharSePerguntou(benchmark::State& state);
// What the last message box said since usarBanco; empty when none was shown.
const std::string& ultimaPergunta();

// Runs the event loop until nothing is pending, as a shown window would.
void esvaziarEventos();

}  // namespace bancada
