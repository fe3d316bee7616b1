#include <benchmark/benchmark.h>

#include <exception>
#include <string_view>

#include "Ambiente.h"
#include "PicoDeMemoria.h"

namespace {

using benchmark::State;

void picoPorCliente(State& state, bancada::OQueAbrir oQue) {
  const std::string pequeno = bancada::bancoPequeno(10);
  std::int64_t pequenoKb = 0, grandeKb = 0;
  try {
    for (auto _ : state) {
      pequenoKb = bancada::picoDoFilho(pequeno, oQue);
      grandeKb = bancada::picoDoFilho(bancada::banco(), oQue);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const double clientes = static_cast<double>(bancada::clientes() - 10);
  state.counters["pico_10_clientes_kB"] = static_cast<double>(pequenoKb);
  state.counters["pico_kB"] = static_cast<double>(grandeKb);
  state.counters["bytes_por_cliente"] =
      clientes > 0 ? static_cast<double>(grandeKb - pequenoKb) * 1024 / clientes : 0;
}

BENCHMARK_CAPTURE(picoPorCliente, frmClientes, bancada::OQueAbrir::frmClientes)
    ->Name("9_memoria/frmClientes")
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(picoPorCliente, frmDevedores, bancada::OQueAbrir::frmDevedores)
    ->Name("9b_memoria_devedores/frmDevedores")
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(picoPorCliente, Recordset, bancada::OQueAbrir::Recordset)
    ->Name("9_memoria/Recordset")
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

// Run as the child: --filho-janela=, --filho-devedores= or --filho-recordset=CAMINHO.
int main(int argc, char** argv) {
  if (argc == 2) {
    const std::string_view arg = argv[1];
    for (const bancada::OQueAbrir oQue :
         {bancada::OQueAbrir::frmClientes, bancada::OQueAbrir::frmDevedores,
          bancada::OQueAbrir::Recordset}) {
      const std::string_view prefixo = bancada::opcaoDoFilho(oQue);
      if (arg.starts_with(prefixo)) {
        return bancada::executarFilho(std::string(arg.substr(prefixo.size())), oQue);
      }
    }
  }
  bancada::iniciar(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
