#pragma once

#include <QStandardPaths>
#include <QTest>

// In a Qt Test function that needs an outside program: skipped when it is missing, but under CI
// (CI=true), where every tool is installed, a failure naming the tool and its Debian package.
#define ZELMORA_EXIGE_FERRAMENTA(programa, pacote)                                                 \
  do {                                                                                             \
    if (QStandardPaths::findExecutable(QStringLiteral(programa)).isEmpty()) {                      \
      if (qgetenv("CI") == "true")                                                                 \
        QFAIL(programa " não está instalado (pacote Debian " pacote "), e em CI todo teste roda"); \
      QSKIP(programa " não está instalado (pacote Debian " pacote ")");                            \
    }                                                                                              \
  } while (false)
