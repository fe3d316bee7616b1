#include <benchmark/benchmark.h>

#include <QApplication>

#include "Ambiente.h"
#include "ui/Aplicacao.h"

// The report's window needs a QApplication; offscreen unless the caller asked for a display.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
