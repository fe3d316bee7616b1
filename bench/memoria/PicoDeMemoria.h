#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bancada {

// What the child holds open while its peak resident size is read.
enum class OQueAbrir { frmClientes, frmDevedores, Recordset };

// What a user's search in the register looks for: a client's name and another's code.
struct Procuras {
  std::string nome;
  std::string codigo;
};
// Reads them from the store of a program folder, on a connection of its own closed before the
// program starts (so its memory is not the program's).
using EscolhaDasProcuras = Procuras (*)(const std::string& pastaDoPrograma);

// The child's side: the program started on the store of `pastaDoPrograma` (its data file or
// its "zelmora.servidor", by the program's own rule) and `oQue` opened as a user would open
// it, then its peak resident size in kB (VmHWM) printed on standard output. Returns the
// process's exit code.
int executarFilho(const std::string& pastaDoPrograma, OQueAbrir oQue, EscolhaDasProcuras escolher);

// The child's option for `oQue`, followed by the program folder.
std::string_view opcaoDoFilho(OQueAbrir oQue);

// The parent's side: runs this same program as a child on `pastaDoPrograma`; its peak in kB.
std::int64_t picoDoFilho(const std::string& pastaDoPrograma, OQueAbrir oQue);

// The child's mode when `argc`/`argv` ask for one: runs it and returns its exit code; else -1.
int comoFilho(int argc, char** argv, EscolhaDasProcuras escolher);

// The three peaks as Google Benchmark rows (9_memoria/frmClientes, 9b_memoria_devedores/
// frmDevedores, 9_memoria/Recordset): each on `pequena` (a store of 10 clients) and on
// `grande` (of `clientes`), per client beyond the small one. The folders are asked for on
// the first run, so that a filtered run makes only what it needs.
void registrarPicos(std::string (*pequena)(), std::string (*grande)(), std::int64_t (*clientes)());

}  // namespace bancada
