// The generator's own speed: rows written per second into a new file, index rebuilt and
// statistics gathered included.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Ambiente.h"
#include "ferramentas/Gerador.h"

namespace {

void gerar(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::int64_t clientes = state.range(0);
  const fs::path pasta = bancada::pastaProvisoria();
  std::int64_t linhas = 0;
  int n = 0;
  for (auto _ : state) {
    fs::path arquivo = pasta / "gerado";
    arquivo += std::to_string(n++);
    const auto resumo = ferramentas::gerarBancoGrande(arquivo.string(), clientes, 5);
    linhas += resumo.clientes + resumo.parcelas;
    state.PauseTiming();
    fs::remove(arquivo);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(linhas);
}

BENCHMARK(gerar)
    ->Name("0_gerar/clientes")
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BANCADA_MAIN()
