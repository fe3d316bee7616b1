#include <QDir>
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
    const impressao::DadosDaLoja loja{QStringLiteral("Armarinho São José & Filhos"),
                                      QStringLiteral("11.222.333/0001-81"),
                                      QStringLiteral("Rua D'Ajuda, 10"),
                                      QStringLiteral("Açailândia"),
                                      QStringLiteral("MA"),
                                      QStringLiteral("(99) 3538-0000")};
    impressao::gravarDadosDaLoja(loja);
    QCOMPARE(impressao::lerDadosDaLoja(), loja);
    QVERIFY(QFile::exists(
        QDir(pasta_.path()).filePath(QStringLiteral("Zelmora/Zelmora Financeiro.conf"))));
    QCOMPARE(impressao::cidadeEEstado(loja), QStringLiteral("Açailândia - MA"));
  }

  void documento_data() {
    QTest::addColumn<QString>("documento");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("vazio") << QString() << true << QString();
    QTest::newRow("espaços") << QStringLiteral("   ") << true << QString();
    QTest::newRow("cpf com pontos") << QStringLiteral("529.982.247-25") << true << "CPF";
    QTest::newRow("cpf só dígitos") << QStringLiteral("52998224725") << true << "CPF";
    QTest::newRow("cpf 1º dígito errado") << QStringLiteral("529.982.247-35") << false << "CPF";
    QTest::newRow("cpf 2º dígito errado") << QStringLiteral("529.982.247-24") << false << "CPF";
    QTest::newRow("cpf repetido") << QStringLiteral("111.111.111-11") << false << "CPF";
    QTest::newRow("cpf resto < 2") << QStringLiteral("000.000.001-91") << true << "CPF";
    QTest::newRow("cnpj") << QStringLiteral("11.222.333/0001-81") << true << "CNPJ";
    QTest::newRow("cnpj errado") << QStringLiteral("11.222.333/0001-82") << false << "CNPJ";
    QTest::newRow("cnpj repetido") << QStringLiteral("00000000000000") << false << "CNPJ";
    QTest::newRow("curto") << QStringLiteral("1234567890") << false << QString();
    QTest::newRow("letras") << QStringLiteral("529.982.247-2A") << false << QString();
  }
  void documento() {
    QFETCH(QString, documento);
    QFETCH(bool, valido);
    QFETCH(QString, tipo);
    QCOMPARE(impressao::documentoValido(documento), valido);
    QCOMPARE(impressao::tipoDoDocumento(documento), tipo);
  }
};

ZELMORA_QTEST_MAIN(TesteDadosDaLoja)
#include "tst_DadosDaLoja.moc"
