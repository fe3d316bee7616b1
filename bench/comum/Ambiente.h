#pragma once

#include <cstdint>
#include <string>

// The data file a benchmark program measures on. `--banco=CAMINHO` names a "zelmora.mdb"
// made by zelmora-gerar; without it a small one is generated in a temporary folder, so that
// every program also runs bare (as the smoke test does).
namespace bancada {

// Takes `--banco=` out of the arguments before Google Benchmark reads them.
void iniciar(int* argc, char** argv);

const std::string& banco();  // read only by the benchmarks
std::int64_t clientes();     // rows of tblClientes in banco()
std::int64_t parcelas();     // rows of tblVencimentos in banco()

// A private copy of banco() in a folder of its own, named zelmora.mdb, made on first use and
// removed at exit: for the benchmarks that write, so that the generated file stays as made.
const std::string& copiaDeTrabalho();

// A new file of `quantos` clients (5 instalments each) in a temporary folder removed at exit.
std::string bancoPequeno(std::int64_t quantos);

// A new empty folder, removed at exit.
std::string pastaProvisoria();

// The folder of a zelmora.mdb, for dados::fixarPastaDoPrograma.
std::string pastaDe(const std::string& caminho);

}  // namespace bancada

#define BANCADA_MAIN()                                                \
  int main(int argc, char** argv) {                                   \
    bancada::iniciar(&argc, argv);                                    \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
