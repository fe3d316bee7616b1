/*
 * Measures peak memory by starting this program again as a child, and turns the peaks on two
 * stores into a cost per client. The parent joins an option from opcaoDoFilho to a folder and
 * parses the number the child prints; in the child, comoFilho matches the same options and passes
 * the folder on to executarFilho. A process's peak never falls, so each reading needs a new
 * process.
 */
#include "PicoDeMemoria.h"

#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "ProcessoFilho.h"

namespace bancada {

std::string_view opcaoDoFilho(OQueAbrir oQue) {
  switch (oQue) {
    case OQueAbrir::frmClientes:
      return "--filho-janela=";
    case OQueAbrir::frmDevedores:
      return "--filho-devedores=";
    case OQueAbrir::Recordset:
      break;
  }
  return "--filho-recordset=";
}

std::int64_t picoDoFilho(const std::string& pastaDoPrograma, OQueAbrir oQue) {
  // stoll throws when the output does not begin with a number; picoPorCliente catches that and
  // skips the row.
  return std::stoll(saidaDoFilho(std::string(opcaoDoFilho(oQue)) + pastaDoPrograma));
}

int comoFilho(int argc, char** argv, EscolhaDasProcuras escolher) {
  if (argc != 2) return -1;
  const std::string_view arg = argv[1];
  for (const OQueAbrir oQue :
       {OQueAbrir::frmClientes, OQueAbrir::frmDevedores, OQueAbrir::Recordset}) {
    const std::string_view prefixo = opcaoDoFilho(oQue);
    if (arg.starts_with(prefixo)) {
      return executarFilho(std::string(arg.substr(prefixo.size())), oQue, escolher);
    }
  }
  return -1;
}

namespace {

void picoPorCliente(benchmark::State& state, OQueAbrir oQue, std::string (*pequena)(),
                    std::string (*grande)(), std::int64_t (*clientes)()) {
  std::int64_t pequenoKb = 0, grandeKb = 0;
  try {
    // Made before the loop, so the time covers only the children, and inside the try, so a failure
    // here skips just this row.
    const std::string pastaPequena = pequena(), pastaGrande = grande();
    for (auto _ : state) {
      pequenoKb = picoDoFilho(pastaPequena, oQue);
      grandeKb = picoDoFilho(pastaGrande, oQue);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const double alem = static_cast<double>(clientes() - 10);
  state.counters["pico_10_clientes_kB"] = static_cast<double>(pequenoKb);
  state.counters["pico_kB"] = static_cast<double>(grandeKb);
  // With 1010 clients and peaks of 50000 and 51000 kB: 1000 * 1024 / 1000 = 1024 bytes each.
  state.counters["bytes_por_cliente"] =
      alem > 0 ? static_cast<double>(grandeKb - pequenoKb) * 1024 / alem : 0;
}

}  // namespace

void registrarPicos(std::string (*pequena)(), std::string (*grande)(), std::int64_t (*clientes)()) {
  const struct {
    const char* nome;
    OQueAbrir oQue;
  } picos[] = {{"9_memoria/frmClientes", OQueAbrir::frmClientes},
               {"9b_memoria_devedores/frmDevedores", OQueAbrir::frmDevedores},
               {"9_memoria/Recordset", OQueAbrir::Recordset}};
  for (const auto& p : picos) {
    benchmark::RegisterBenchmark(p.nome, picoPorCliente, p.oQue, pequena, grande, clientes)
        ->Iterations(1)
        ->UseRealTime();
  }
}

}  // namespace bancada
