#pragma once

#include <QApplication>
#include <QTest>

#include "ui/Aplicacao.h"

// main() of a window test: offscreen unless told otherwise, set up as the program sets itself up.
#define ZELMORA_QTEST_MAIN(TestClass)                                                            \
  int main(int argc, char** argv) {                                                              \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                                \
    ui::prepararAplicacao(app);                                                                  \
    TestClass test;                                                                              \
    return QTest::qExec(&test, argc, argv);                                                      \
  }
