#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "QtMain.h"
#include "impressao/DadosDaLoja.h"

class TesteDadosDaLoja : public QObject {
  Q_OBJECT
  QTemporaryDir pasta_;

 private slots:
  void initTestCase() { qputenv("XDG_CONFIG_HOME", pasta_.path().toUtf8()); }

  void gravadosSaoLidosDeVolta() {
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
    QVERIFY(QFile::exists(
        QDir(pasta_.path()).filePath(QStringLiteral("Zelmora/Zelmora Financeiro.conf"))));
    QCOMPARE(impressao::cidadeEEstado(loja), QStringLiteral("Açailândia - MA"));
    QCOMPARE(impressao::lerEncargos(), dados::RegraDeEncargos{});
    impressao::gravarEncargos({200, 75, 5});
    QCOMPARE(impressao::lerEncargos(), (dados::RegraDeEncargos{200, 75, 5}));
    QCOMPARE(impressao::lerDadosDaLoja(), loja);
  }

  // A settings file edited by hand never makes the program charge beyond the law's caps.
  void encargosForaDaFaixaSaoLidosNoLimite() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zelmora"),
                QStringLiteral("Zelmora Financeiro"));
    s.setValue(QStringLiteral("Loja/multaPorAtraso"), 1000);
    s.setValue(QStringLiteral("Loja/jurosDeMora"), -3);
    s.setValue(QStringLiteral("Loja/carencia"), 99);
    s.sync();
    QCOMPARE(impressao::lerEncargos(), (dados::RegraDeEncargos{200, 0, 30}));
  }
};

ZELMORA_QTEST_MAIN(TesteDadosDaLoja)
#include "tst_DadosDaLoja.moc"
