// Shows frmPagamentos on an overdue instalment, for looking at it on a real display:
//   Xvfb :9 -screen 0 1280x1024x24 &  DISPLAY=:9 janelas_pagamentos_vitrine -platform xcb
//   [segundos] DISPLAY=:9 import -window root /tmp/pagamentos.png
#include <QApplication>
#include <QTimer>

#include "JanelaDePagamentos.h"
#include "ui/Aplicacao.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::prepararAplicacao(app);
  const int segundos = argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]).toInt() : 0;

  apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2025} / 1 / 31});
  apoio::JanelaDePagamentos f;
  f.incluirCliente(1, "Maria Aparecida da Conceição");
  f.incluirParcela(1, 1, "2025-01-10", 1234.5);
  f.incluirParcela(2, 1, "2025-02-10", 1234.5);
  f.incluirParcela(3, 1, "2025-03-10", 1234.5);
  f.abrir();

  if (segundos > 0) QTimer::singleShot(segundos * 1000, &app, &QApplication::quit);
  return app.exec();
}
