/*
 * Checks the window where the shop's data, late charges and PIX key are edited, together with the
 * functions that store and read them. A typical test fills the boxes, clicks OK and then looks at
 * three things: whether a message appeared, whether the window closed, and what the settings now
 * hold. The settings live in one temporary folder shared by the whole class and are not renewed
 * between tests, so those that need a blank start either write empty data first or rely on the
 * earlier tests having cleaned up. Qt Test runs the functions in the order of declaration, which
 * makes that order matter.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "QtMain.h"
#include "Respondedor.h"
#include "TeclasDeAcesso.h"
#include "impressao/DadosDaLoja.h"
#include "janelas/EncargosDaLoja.h"
#include "janelas/frmDadosDaLoja.h"

class TesteJanelaDadosDaLoja : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  // Set before any settings are touched, so that reading and writing stay inside the temporary
  // folder.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }

  // The charges are kept beside the shop's data and leave it as it was.
  void encargosGravadosSaoLidosDeVolta() {
    impressao::DadosDaLoja loja;
    loja.nome = QStringLiteral("Armarinho");
    impressao::gravarDadosDaLoja(loja);
    QCOMPARE(janelas::lerEncargos(), dados::RegraDeEncargos{});
    // Percentages are whole numbers of hundredths: 200 is 2,00%, 75 is 0,75%, and the third value
    // is the days of grace. Reading the shop's data afterwards shows that this write did not
    // disturb them.
    janelas::gravarEncargos({200, 75, 5});
    QCOMPARE(janelas::lerEncargos(), (dados::RegraDeEncargos{200, 75, 5}));
    QCOMPARE(impressao::lerDadosDaLoja(), loja);
    // Leaves both groups blank again; documentoErradoERecusadoComONomeDoCampo compares the stored
    // data with an empty DadosDaLoja and would fail on leftovers.
    impressao::gravarDadosDaLoja({});
    janelas::gravarEncargos({});
  }

  // A settings file edited by hand never makes the program charge beyond the law's caps.
  void encargosForaDaFaixaSaoLidosNoLimite() {
    // The format, scope and two names must be those the program reads with, or the values would
    // land in another file and lerEncargos would see only defaults.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zelmora"),
                QStringLiteral("Zelmora Financeiro"));
    s.setValue(QStringLiteral("Loja/multaPorAtraso"), 1000);
    s.setValue(QStringLiteral("Loja/jurosDeMora"), -3);
    s.setValue(QStringLiteral("Loja/carencia"), 99);
    s.sync();
    // Each value is brought to the nearest limit instead of being dropped: 1000 becomes 200, -3
    // becomes 0 and 99 becomes 30.
    QCOMPARE(janelas::lerEncargos(), (dados::RegraDeEncargos{200, 0, 30}));
    janelas::gravarEncargos({});
  }

  void documentoErradoERecusadoComONomeDoCampo() {
    apoio::RespondedorDeTeste respostas;
    janelas::frmDadosDaLoja janela;
    janela.show();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Dados da Loja"));
    const QStringList repetidas = apoio::teclasDeAcessoRepetidas(janela);
    QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QLatin1Char('\n'))));
    janela.txtNome->setText(QStringLiteral("  Mercadinho São Jorge  "));
    // Differs from the number accepted further down only in its last check digit, 6 instead of 5.
    janela.txtDocumento->setText(QStringLiteral("529.982.247-26"));
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    QCOMPARE(respostas.perguntas().size(), 1);
    QVERIFY(respostas.perguntas()[0].texto.contains(QStringLiteral("\"CPF ou CNPJ\"")));
    QVERIFY(janela.isVisible());
    // The refusal stops the whole save: the name typed beside the wrong document was not stored
    // either.
    QCOMPARE(impressao::lerDadosDaLoja(), impressao::DadosDaLoja{});

    janela.txtDocumento->setText(QStringLiteral("529.982.247-25"));
    janela.txtEstado->setText(QStringLiteral("sp"));
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    // Still the one message of the first attempt, so the second OK was accepted in silence.
    QCOMPARE(respostas.perguntas().size(), 1);
    QVERIFY(!janela.isVisible());
    const impressao::DadosDaLoja lida = impressao::lerDadosDaLoja();
    // Saving trims the spaces around the name and puts the state in capitals, while the document
    // keeps its punctuation.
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

  // What the window accepts is what the check in dados/ accepts, letters of a CNPJ included.
  void documentoAceitoOuRecusado_data() {
    QTest::addColumn<QString>("documento");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("cnpj alfanumérico") << QStringLiteral("12.ABC.345/01DE-35") << true;
    QTest::newRow("cnpj alfanumérico errado") << QStringLiteral("12.ABC.345/01DE-36") << false;
    QTest::newRow("cnpj numérico") << QStringLiteral("11.222.333/0001-81") << true;
    // With all digits zero the check-digit sums are zero too and would match, so this number has
    // to be refused for being a repetition.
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
    // Accepted means no message and a closed window; refused means a message and the window still
    // open for the correction.
    QCOMPARE(respostas.perguntas().isEmpty(), aceito);
    QCOMPARE(janela.isVisible(), !aceito);
    if (aceito) QCOMPARE(impressao::lerDadosDaLoja().documento, documento);
  }

  // The late charges: kept in hundredths of a point, refused beyond the law's caps with a
  // message saying why, the box to correct focused.
  void encargos_data() {
    QTest::addColumn<QString>("multa");
    QTest::addColumn<QString>("juros");
    QTest::addColumn<QString>("carencia");
    QTest::addColumn<QString>("recusa");  // a part of the message; empty: kept
    // Object name of the box that must have the focus after a refusal.
    QTest::addColumn<QString>("caixa");
    // The limits themselves are allowed; the rows below go just beyond them, such as 2,01 and 31
    // days.
    QTest::newRow("nos tetos") << "2,00"
                               << "1,00"
                               << "30"
                               << ""
                               << "";
    QTest::newRow("zeros") << "0"
                           << "0"
                           << "0"
                           << ""
                           << "";
    // A dot serves as decimal mark as well as a comma: 1.5 is stored as 150.
    QTest::newRow("com ponto") << "1.5"
                               << "0,33"
                               << "5"
                               << ""
                               << "";
    QTest::newRow("multa acima de 2%") << "2,01"
                                       << "1"
                                       << "0"
                                       << "Código de Defesa do Consumidor (art. 52, § 1º)"
                                       << "txtMulta";
    QTest::newRow("juros acima de 1%") << "2"
                                       << "1,5"
                                       << "0"
                                       << "1% ao mês"
                                       << "txtJuros";
    QTest::newRow("carência de 31") << "2"
                                    << "1"
                                    << "31"
                                    << "0 a 30 dias"
                                    << "txtCarencia";
    QTest::newRow("carência negativa") << "2"
                                       << "1"
                                       << "-1"
                                       << "0 a 30 dias"
                                       << "txtCarencia";
    QTest::newRow("multa não numérica") << "dois"
                                        << "1"
                                        << "0"
                                        << "\"Multa por atraso (%)\" deve ser um número"
                                        << "txtMulta";
    // A third decimal place has no room in hundredths, so the text is refused rather than rounded
    // to 0,33.
    QTest::newRow("três casas") << "1"
                                << "0,333"
                                << "0"
                                << "até duas casas"
                                << "txtJuros";
    // An empty box is an error and not a zero; the row "zeros" shows that a typed 0 is accepted.
    QTest::newRow("carência vazia") << "1"
                                    << "1"
                                    << ""
                                    << "\"Carência (dias)\""
                                    << "txtCarencia";
  }
  void encargos() {
    QFETCH(QString, multa);
    QFETCH(QString, juros);
    QFETCH(QString, carencia);
    QFETCH(QString, recusa);
    QFETCH(QString, caixa);
    // The settings survive from one data row to the next, so an accepted row would otherwise leave
    // its charges behind and spoil the check that a refused row stores nothing.
    janelas::gravarEncargos({});
    apoio::RespondedorDeTeste respostas;
    janelas::frmDadosDaLoja janela;
    janela.show();
    QCOMPARE(janela.txtMulta->text(), QStringLiteral("0,00"));
    janela.txtMulta->setText(multa);
    janela.txtJuros->setText(juros);
    janela.txtCarencia->setText(carencia);
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    if (recusa.isEmpty()) {
      QVERIFY(respostas.perguntas().isEmpty());
      const dados::RegraDeEncargos lida = janelas::lerEncargos();
      QCOMPARE(QString::fromStdString(dados::textoDoPercentual(lida.multa)),
               QString::fromStdString(
                   dados::textoDoPercentual(*dados::percentualDoTexto(multa.toStdString()))));
      // The result of percentualDoTexto may be dereferenced here because the rows without a
      // refusal hold valid numbers; a new row with unreadable text must have its "recusa" filled
      // in.
      QCOMPARE(lida.juros, *dados::percentualDoTexto(juros.toStdString()));
      QCOMPARE(lida.carencia, carencia.toInt());
      janelas::frmDadosDaLoja outra;
      QCOMPARE(outra.txtMulta->text(),
               QString::fromStdString(dados::textoDoPercentual(lida.multa)));
      return;
    }
    QCOMPARE(respostas.perguntas().size(), 1);
    QVERIFY2(respostas.perguntas()[0].texto.contains(recusa),
             qPrintable(respostas.perguntas()[0].texto));
    QVERIFY(janela.isVisible());
    // With no focused widget the name becomes empty and the comparison fails with a readable
    // message instead of following a null pointer.
    QCOMPARE(janela.focusWidget() ? janela.focusWidget()->objectName() : QString(), caixa);
    QCOMPARE(janelas::lerEncargos(), dados::RegraDeEncargos{});
  }

  // A PIX key of any kind is kept as typed; a wrong one is refused naming the kind it looked
  // like, and nothing is kept.
  void chavePixAceitaOuRecusada_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("recusa");  // empty: accepted
    QTest::newRow("cpf") << QStringLiteral("529.982.247-25") << QString();
    QTest::newRow("cnpj alfanumérico") << QStringLiteral("12.ABC.345/01DE-35") << QString();
    QTest::newRow("e-mail") << QStringLiteral("caixa@loja.com.br") << QString();
    QTest::newRow("telefone") << QStringLiteral("+55 (99) 98765-4321") << QString();
    QTest::newRow("aleatória") << QStringLiteral("123e4567-e12b-12d1-a456-426655440000")
                               << QString();
    // Only spaces count as no key at all, which is allowed; what is stored is the trimmed, empty
    // text.
    QTest::newRow("em branco") << QStringLiteral("   ") << QString();
    QTest::newRow("cpf errado") << QStringLiteral("529.982.247-26")
                                << QStringLiteral("parece um CPF");
    QTest::newRow("e-mail errado")
        << QStringLiteral("caixa@loja") << QStringLiteral("parece um e-mail");
    // Lacks the two digits of the area code after the country code.
    QTest::newRow("telefone sem DDD")
        << QStringLiteral("+55 98765-4321") << QStringLiteral("parece um telefone");
    // Resembles none of the kinds, so the message lists those that are possible instead of naming
    // one.
    QTest::newRow("nenhum tipo") << QStringLiteral("Loja do Zé")
                                 << QStringLiteral("não é um CPF, um CNPJ, um e-mail");
  }
  void chavePixAceitaOuRecusada() {
    QFETCH(QString, chave);
    QFETCH(QString, recusa);
    // Clears the key an earlier row may have stored; the refused rows end by checking that it is
    // still empty.
    impressao::gravarDadosDaLoja({});
    apoio::RespondedorDeTeste respostas;
    janelas::frmDadosDaLoja janela;
    janela.show();
    janela.txtChavePix->setText(chave);
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    if (recusa.isEmpty()) {
      QVERIFY(respostas.perguntas().isEmpty());
      QVERIFY(!janela.isVisible());
      // Only the spaces at the ends are taken off: the phone key stays "+55 (99) 98765-4321", with
      // its punctuation.
      QCOMPARE(impressao::lerDadosDaLoja().chavePix, chave.trimmed());
      QCOMPARE(janelas::frmDadosDaLoja().txtChavePix->text(), chave.trimmed());
    } else {
      QCOMPARE(respostas.perguntas().size(), 1);
      QVERIFY2(respostas.perguntas()[0].texto.contains(recusa),
               qPrintable(respostas.perguntas()[0].texto));
      QVERIFY(janela.isVisible());
      QCOMPARE(janela.focusWidget(), janela.txtChavePix);
      QCOMPARE(impressao::lerDadosDaLoja().chavePix, QString());
    }
  }

  void documentoVazioEPermitido() {
    apoio::RespondedorDeTeste respostas;
    janelas::frmDadosDaLoja janela;
    janela.show();
    // Cleared explicitly because the window opens with whatever document the settings hold.
    janela.txtDocumento->clear();
    QTest::mouseClick(janela.cmdOK, Qt::LeftButton);
    QVERIFY(respostas.perguntas().isEmpty());
    QVERIFY(!janela.isVisible());
  }
};

ZELMORA_QTEST_MAIN(TesteJanelaDadosDaLoja)
#include "tst_DadosDaLoja.moc"
