/*
 * Drives the shop data window as a user would: it fills the fields, clicks a button, then checks
 * the questions asked, whether the window closed and what lerDadosDaLoja reads back. What one test
 * saves is still there for the next, so their order matters.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "QtMain.h"
#include "Respondedor.h"
#include "TeclasDeAcesso.h"
#include "impressao/DadosDaLoja.h"
#include "windows/frmDadosDaLoja.h"

class TesteJanelaDadosDaLoja : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  // Runs once before the other tests. On Linux this variable sets where user settings live, so it
  // has to point to the temporary folder before any window opens.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }

  void documentoErradoERecusadoComONomeDoCampo() {
    apoio::RespondedorDeTeste respostas;
    janelas::frmDadosDaLoja janela;
    janela.show();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Dados da Loja"));
    const QStringList repetidas = apoio::teclasDeAcessoRepetidas(janela);
    QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QLatin1Char('\n'))));
    janela.txtNome->setText(QStringLiteral("  Mercadinho São Jorge  "));
    // The right check digits for this number are 25, so 26 must be refused.
    janela.txtDocumento->setText(QStringLiteral("529.982.247-26"));
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    QCOMPARE(respostas.perguntas().size(), 1);
    QVERIFY(respostas.perguntas()[0].texto.contains(QStringLiteral("\"CPF ou CNPJ\"")));
    QVERIFY(janela.isVisible());
    // Nothing may have been stored by the refused click. Comparing with a default DadosDaLoja
    // works only while no earlier test has saved, so this test must stay first.
    QCOMPARE(impressao::lerDadosDaLoja(), impressao::DadosDaLoja{});

    janela.txtDocumento->setText(QStringLiteral("529.982.247-25"));
    janela.txtEstado->setText(QStringLiteral("sp"));
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    // Still the one question from the refused click: the accepted one asks nothing.
    QCOMPARE(respostas.perguntas().size(), 1);
    QVERIFY(!janela.isVisible());
    const impressao::DadosDaLoja lida = impressao::lerDadosDaLoja();
    // Saving trims the outer spaces of the name and puts the state in capitals, so sp is stored as
    // SP.
    QCOMPARE(lida.nome, QStringLiteral("Mercadinho São Jorge"));
    QCOMPARE(lida.documento, QStringLiteral("529.982.247-25"));
    QCOMPARE(lida.estado, QStringLiteral("SP"));

    // Opened again, it shows what was kept; Cancel keeps it.
    janelas::frmDadosDaLoja outra;
    QCOMPARE(outra.txtNome->text(), QStringLiteral("Mercadinho São Jorge"));
    outra.txtNome->setText(QStringLiteral("Outro"));
    QTest::mouseClick(outra.cmdCancelar, Qt::LeftButton);
    QCOMPARE(impressao::lerDadosDaLoja().nome, QStringLiteral("Mercadinho São Jorge"));
  }

  // What the window accepts is what the check in data/ accepts, letters of a CNPJ included.
  void documentoAceitoOuRecusado_data() {
    QTest::addColumn<QString>("documento");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("cnpj alfanumérico") << QStringLiteral("12.ABC.345/01DE-35") << true;
    QTest::newRow("cnpj alfanumérico errado") << QStringLiteral("12.ABC.345/01DE-36") << false;
    QTest::newRow("cnpj numérico") << QStringLiteral("11.222.333/0001-81") << true;
    // The check digits of this number do add up, since every weighted sum is zero; it is refused
    // because a single digit is repeated throughout.
    QTest::newRow("cnpj repetido") << QStringLiteral("00.000.000/0000-00") << false;
  }
  void documentoAceitoOuRecusado() {
    QFETCH(QString, documento);
    QFETCH(bool, aceito);
    apoio::RespondedorDeTeste respostas;
    janelas::frmDadosDaLoja janela;
    janela.show();
    janela.txtDocumento->setText(documento);
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    // Acceptance shows in two ways that must agree: no question and a closed window. A refusal
    // asks and leaves the window open for correction.
    QCOMPARE(respostas.perguntas().isEmpty(), aceito);
    QCOMPARE(janela.isVisible(), !aceito);
    if (aceito) QCOMPARE(impressao::lerDadosDaLoja().documento, documento);
  }

  void documentoVazioEPermitido() {
    apoio::RespondedorDeTeste respostas;
    janelas::frmDadosDaLoja janela;
    janela.show();
    // The window opens with the stored document, which an earlier test may have saved, so the
    // field is cleared explicitly.
    janela.txtDocumento->clear();
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    QVERIFY(respostas.perguntas().isEmpty());
    QVERIFY(!janela.isVisible());
  }
};

ZELMORA_QTEST_MAIN(TesteJanelaDadosDaLoja)
#include "tst_DadosDaLoja.moc"
