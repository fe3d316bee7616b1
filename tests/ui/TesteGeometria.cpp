/*
 * Checks that positions given in twips, 1440 to the logical inch, become the right pixels for
 * controls and windows. Expected values are computed from the DPI in use, so no fixed resolution
 * is assumed.
 */
#include <QFrame>

#include "QtMain.h"
#include "ui/Geometria.h"

class TesteGeometria : public QObject {
  Q_OBJECT
 private slots:
  void umaPolegadaSaoMilQuatrocentosEQuarentaTwips() {
    QWidget janela;
    const int dpi = janela.logicalDpiX();
    QCOMPARE(ui::twips(1440, &janela), dpi);
    QCOMPARE(ui::twips(720, &janela), dpi / 2);
    QCOMPARE(ui::twips(0, &janela), 0);
    // With no widget given, the primary screen's DPI is used.
    QCOMPARE(ui::twips(14400), QGuiApplication::primaryScreen()->logicalDotsPerInchX() * 10);
  }

  void controleRelativoAoQueOContem() {
    QWidget janela;
    auto* frame = new QFrame(&janela);
    auto* dentro = new QWidget(frame);
    ui::posicionar(frame, 1440, 720, 2880, 1440);
    // The position counts from the frame, not from the window: dentro lands at x = dpi although
    // its frame is itself one inch in.
    ui::posicionar(dentro, 1440, 0, 720, 1440);
    const int dpi = janela.logicalDpiX();
    QCOMPARE(frame->geometry(), QRect(dpi, dpi / 2, 2 * dpi, dpi));
    QCOMPARE(dentro->geometry(), QRect(dpi, 0, dpi / 2, dpi));
  }

  void janelaPelaAreaDeTrabalho() {
    QWidget janela;
    ui::posicionarJanela(&janela, 2880, 1440, 4320, 2880);
    const int dpi = janela.logicalDpiX();
    QCOMPARE(janela.geometry(), QRect(2 * dpi, dpi, 3 * dpi, 2 * dpi));
  }
};

ZELMORA_QTEST_MAIN(TesteGeometria)
#include "TesteGeometria.moc"
