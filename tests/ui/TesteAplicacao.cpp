#include <QFontInfo>
#include <QLineEdit>

#include "QtMain.h"

// ZELMORA_QTEST_MAIN has run ui::prepararAplicacao, as the program does at start.
class TesteAplicacao : public QObject {
  Q_OBJECT
 private slots:
  void localeBrasileiroQualquerQueSejaODaMaquina() {
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    QCOMPARE(QLocale().toString(QDate(2025, 3, 7), QLocale::ShortFormat),
             QStringLiteral("07/03/2025"));
  }

  void textosDoProprioQtEmPortugues() {
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Desfazer"));
  }

  void fonteDeOitoPontosNoLugarDaMsSansSerif() {
    const QFontInfo fonte(QApplication::font());
    QVERIFY2(fonte.family() == QStringLiteral("Liberation Sans") ||
                 fonte.family() == QStringLiteral("DejaVu Sans"),
             qPrintable(fonte.family()));
    QCOMPARE(QApplication::font().pointSize(), 8);
    const QFontInfo pedida(QFont(QStringLiteral("MS Sans Serif"), 8, QFont::Bold));
    QCOMPARE(pedida.family(), fonte.family());
  }

  // A display name set on its own would be appended by Qt to every window title on X11
  // ("Zelmora Financeiro — Zelmora"); left unset, it just follows the application name.
  void nomeDoProgramaSemMexerNosTitulos() {
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Zelmora"));
    QCoreApplication::setApplicationName(QStringLiteral("outro"));
    const QString exibido = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(QStringLiteral("Zelmora"));
    QCOMPARE(exibido, QStringLiteral("outro"));
  }
};

ZELMORA_QTEST_MAIN(TesteAplicacao)
#include "TesteAplicacao.moc"
