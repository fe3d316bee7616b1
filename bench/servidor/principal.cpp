#include <benchmark/benchmark.h>

#include <QApplication>

#include "ServidorDaBancada.h"
#include "ui/Aplicacao.h"

// Windows need a QApplication; offscreen unless the caller asked for a display.
int main(int argc, char** argv) {
  bancada::servidor::iniciar(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argcQt = 1;
  QApplication app(argcQt, argv);
  ui::prepararAplicacao(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
