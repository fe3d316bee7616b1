#pragma once

#include <cstdint>
#include <string>

// The PostgreSQL database a server benchmark measures on: `--servidor=CONEXAO` names it by a
// libpq connection string (loaded from a file made by zelmora-gerar, through zelmora-migrar).
// Ours opens it as the program does, through the engine's name for a server; the baseline
// connects to it with bare libpq.
namespace bancada::servidor {

// Takes `--servidor=` (and `--servidor-pequeno=`, a database of 10 clients loaded the same way,
// the start-up's baseline; the main one when not given) out of the arguments before Google
// Benchmark reads them; without `--servidor=` the program says how to run it and ends.
void iniciar(int* argc, char** argv);

const std::string& conexao();  // the libpq connection string
std::string nomeNoMotor();     // what engine::OpenDatabase takes for that server
std::int64_t clientes();       // rows of tblClientes
std::int64_t parcelas();       // rows of tblVencimentos

// A folder holding only "zelmora.servidor" with conexao() (or the small database's), made on
// first use and removed at exit: the program's folder for the windows and the start-up, which
// find their store by the program's rule.
const std::string& pastaDoPrograma(bool pequeno = false);

// A client with open instalments, and one of them, read when asked.
struct ParcelaEmAberto {
  std::int64_t cliente = 0, parcela = 0;
};
ParcelaEmAberto parcelaEmAberto();

}  // namespace bancada::servidor
