// Shows frmParcelas after a plan was generated, for looking at it on a real display:
//   Xvfb :8 -screen 0 1280x1024x24 &  DISPLAY=:8 janelas_parcelas_vitrine -platform xcb [segundos]
//   DISPLAY=:8 import -window root /tmp/parcelas.png
#include <QApplication>
#include <QTimer>

#include "JanelaDeParcelas.h"
#include "ui/Aplicacao.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::prepararAplicacao(app);
  const int segundos = argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]).toInt() : 0;

  apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2025} / 1 / 31});
  apoio::JanelaDeParcelas f;
  f.incluirCliente(1, "Maria Aparecida da Conceição");
  f.incluirCliente(2, "Bruno Lima");
  f.incluirParcela(1, "2025-01-10", 1234.5, false);
  f.abrir();
  f.parcelar(QStringLiteral("100"), QStringLiteral("3"));
  f.parcelar(QStringLiteral("1.000,00"), QStringLiteral("4"));

  if (segundos > 0) QTimer::singleShot(segundos * 1000, &app, &QApplication::quit);
  return app.exec();
}
