/*
 * Saves a shop's data, reads it back and compares the two, with the settings kept in a temporary
 * folder.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "QtMain.h"
#include "impressao/DadosDaLoja.h"

class TesteDadosDaLoja : public QObject {
  Q_OBJECT
  QTemporaryDir pasta_;

 private slots:
  // Set before the first read, so that the user's own settings stay out of the test.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", pasta_.path().toUtf8()); }

  void gravadosSaoLidosDeVolta() {
    // With nothing stored yet, reading gives a default-constructed value; this check has to come
    // before the save.
    QCOMPARE(impressao::lerDadosDaLoja(), impressao::DadosDaLoja{});
    impressao::DadosDaLoja loja{QStringLiteral("Armarinho São José & Filhos"),
                                QStringLiteral("11.222.333/0001-81"),
                                QStringLiteral("Rua D'Ajuda, 10"),
                                QStringLiteral("Açailândia"),
                                QStringLiteral("MA"),
                                QStringLiteral("(99) 3538-0000")};
    loja.chavePix = QStringLiteral("+55 (99) 98765-4321");
    impressao::gravarDadosDaLoja(loja);
    QCOMPARE(impressao::lerDadosDaLoja(), loja);
    // Shows that the save landed in the temporary folder.
    QVERIFY(QFile::exists(
        QDir(pasta_.path()).filePath(QStringLiteral("Zelmora/Zelmora Financeiro.conf"))));
    QCOMPARE(impressao::cidadeEEstado(loja), QStringLiteral("Açailândia - MA"));
  }
};

ZELMORA_QTEST_MAIN(TesteDadosDaLoja)
#include "tst_DadosDaLoja.moc"
