/*
 * Checks a label that signals Change when its caption really changes, shows its text literally and
 * can grow to fit it. The tests drive it through setCaption and watch the signal, the size hint or
 * the geometry.
 */
#include <QSignalSpy>

#include "QtMain.h"
#include "ui/Rotulo.h"

class TesteRotulo : public QObject {
  Q_OBJECT
 private slots:
  void changeSoQuandoOTextoMuda() {
    ui::Rotulo rotulo(QStringLiteral("Normal"));
    QSignalSpy change(&rotulo, &ui::Rotulo::Change);
    rotulo.setCaption(QStringLiteral("Normal"));
    QCOMPARE(change.count(), 0);
    rotulo.setCaption(QStringLiteral("Devedor"));
    QCOMPARE(change.count(), 1);
    QCOMPARE(rotulo.Caption(), QStringLiteral("Devedor"));
    rotulo.setCaption(QStringLiteral("Devedor"));
    QCOMPARE(change.count(), 1);
    rotulo.setCaption(QString());
    QCOMPARE(change.count(), 2);
  }

  void nomeComSinaisApareceComoDigitado() {
    ui::Rotulo rotulo;
    rotulo.setCaption(QStringLiteral("<i>O'Brien & Filhos</i>"));
    // A plain-text QLabel serves as the yardstick. If the caption were taken as rich text, the
    // tags would vanish from the display and the size hints would differ.
    QLabel comoDigitado;
    comoDigitado.setTextFormat(Qt::PlainText);
    comoDigitado.setText(rotulo.Caption());
    QCOMPARE(rotulo.sizeHint(), comoDigitado.sizeHint());
  }

  void handlerQueReescreveOProprioRotuloNaoEntraEmLaco() {
    ui::Rotulo rotulo;
    int chamadas = 0;
    // The handler changes the caption while Change is being emitted. That inner change is kept but
    // not signalled: setting 12 calls the handler once and leaves 12!, where a second signal would
    // add marks forever.
    QObject::connect(&rotulo, &ui::Rotulo::Change, &rotulo, [&] {
      ++chamadas;
      rotulo.setCaption(rotulo.Caption() + QStringLiteral("!"));
    });
    rotulo.setCaption(QStringLiteral("12"));
    QCOMPARE(chamadas, 1);
    QCOMPARE(rotulo.Caption(), QStringLiteral("12!"));
    rotulo.setCaption(QStringLiteral("13"));
    QCOMPARE(chamadas, 2);
  }

  void autoSizeCresceMantendoAPosicao() {
    QWidget janela;
    auto* rotulo = new ui::Rotulo(QStringLiteral("1"), &janela);
    rotulo->setGeometry(72, 24, 39, 13);
    rotulo->setAutoSize(true);
    const int larguraCurta = rotulo->width();
    rotulo->setCaption(QStringLiteral("123456789012345"));
    QVERIFY(rotulo->width() > larguraCurta);
    QCOMPARE(rotulo->pos(), QPoint(72, 24));

    // A larger font must also resize the label, with the caption unchanged and the top left corner
    // still in place.
    const int larguraNormal = rotulo->width();
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    negrito.setPointSize(14);
    rotulo->setFont(negrito);
    QVERIFY(rotulo->width() > larguraNormal);
    QCOMPARE(rotulo->pos(), QPoint(72, 24));

    // Without setAutoSize the label keeps the size it was given, however long the text.
    auto* fixo = new ui::Rotulo(QStringLiteral("1"), &janela);
    fixo->setGeometry(0, 0, 39, 13);
    fixo->setCaption(QStringLiteral("123456789012345"));
    QCOMPARE(fixo->size(), QSize(39, 13));
  }
};

ZELMORA_QTEST_MAIN(TesteRotulo)
#include "TesteRotulo.moc"
