#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>
#include <string_view>

#include "Ambiente.h"
#include "Partida.h"
#include "ui/Aplicacao.h"

// Windows need a QApplication; offscreen unless the caller asked for a display. Run as the
// child of the start-up benchmark: --filho-partida=CAMINHO.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  constexpr std::string_view kFilho = "--filho-partida=";
  if (argc == 2 && std::string_view(argv[1]).starts_with(kFilho)) {
    return bancada::partidaNoFilho(std::string(std::string_view(argv[1]).substr(kFilho.size())));
  }
  bancada::iniciar(&argc, argv);
  int argcQt = 1;
  QApplication app(argcQt, argv);
  ui::prepararAplicacao(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
