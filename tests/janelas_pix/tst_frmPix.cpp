/*
 * Checks the PIX payment window: what it displays, where it opens, how it closes and when its
 * entry point agrees to open it. init() makes new hooks and stores a shop key before every test,
 * and the tests then build the window from one shared charge or go through
 * janelas::abrirPagamentoPorPix. The text in the window, on the clipboard and inside the QR code
 * is compared with the payload that esperado() builds.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <optional>

#include "Ferramenta.h"
#include "Ganchos.h"
#include "Qr.h"
#include "QtMain.h"
#include "TeclasDeAcesso.h"
#include "dados/Pix.h"
#include "impressao/DadosDaLoja.h"
#include "janelas/frmPix.h"

namespace {

// 1'023'300 ten-thousandths are R$ 102,33. The tags in the name would vanish from the label if it
// were shown as rich text.
const janelas::CobrancaPorPix kCobranca{engine::Money::fromTenThousandths(1'023'300), 7,
                                        QStringLiteral("Maria <b>D'Ávila</b>"),
                                        QStringLiteral("2026-11-10")};

QString esperado() {
  // The last field joins the client code and the due date without its hyphens: C, 7, P, 20261110.
  // The key is in its normalised form, not as init() stores it.
  return QString::fromStdString(
      dados::payloadPix({"caixa@loja.com.br", "Mercadinho São Jorge", "Juazeiro do Norte",
                         engine::Money::fromTenThousandths(1'023'300), "C7P20261110"}));
}

void gravarChave(const QString& chave) {
  impressao::gravarDadosDaLoja({QStringLiteral("Mercadinho São Jorge"),
                                {},
                                {},
                                QStringLiteral("Juazeiro do Norte"),
                                QStringLiteral("CE"),
                                {},
                                chave});
}

}  // namespace

class TesteFrmPix : public QObject {
  Q_OBJECT
  std::unique_ptr<apoio::Ganchos> ganchos_;
  QTemporaryDir config_;

 private slots:
  // Runs once, before the first init() stores anything, so that settings under this variable go to
  // a folder removed with the test object.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    // Spaces and capitals on purpose: esperado() has the key trimmed and in lower case, so a match
    // also proves the normalisation.
    gravarChave(QStringLiteral(" Caixa@Loja.com.br "));
  }
  void cleanup() { ganchos_.reset(); }

  // The amount, the client as typed (never markup), the text, and a QR code as big as a phone
  // needs that reads back, from the window as the screen shows it, as exactly that text.
  void qrDaTelaLidoDeVoltaIgualAoTexto() {
    ZELMORA_EXIGE_FERRAMENTA("zbarimg", "zbar-tools");
    janelas::frmPix janela(kCobranca);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QCOMPARE(janela.windowTitle(), QStringLiteral("Pagamento por PIX"));
    const QStringList repetidas = apoio::teclasDeAcessoRepetidas(janela);
    QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QLatin1Char('\n'))));
    QCOMPARE(janela.lblValor->text(), QStringLiteral("R$ 102,33"));
    QCOMPARE(janela.lblCliente->text(), QStringLiteral("Cliente Maria <b>D'Ávila</b> (código 7)"));
    // text() returns the same string in either format, so this check is the one that shows the
    // tags are not interpreted.
    QCOMPARE(janela.lblCliente->textFormat(), Qt::PlainText);
    QCOMPARE(QString::fromStdString(janela.codigo()), esperado());
    QCOMPARE(janela.txtCodigo->toPlainText(), esperado());
    QVERIFY(janela.txtCodigo->isReadOnly());
    QVERIFY(janela.imgQr->pixmap().width() >= janelas::frmPix::kLadoMinimo);
    const QImage tela = janela.grab().toImage();
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    tela.save(QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/frmPix.png"));
    // A list of one: a second code in the image would fail as surely as a wrong text.
    QCOMPARE(apoio::lerQrs(tela), QStringList{esperado()});
  }

  // Opened over a window at the top of the screen, it is centred on the screen instead, its
  // top (where the title bar goes) never above the screen's.
  void centradaNaTelaNuncaAcimaDoTopo() {
    QWidget pai;
    // The parent's middle is only 40 pixels from the top, so a dialog centred on it would start
    // above the screen as soon as it was taller than 80 pixels.
    pai.setGeometry(0, 0, 200, 80);
    pai.show();
    janelas::frmPix janela(kCobranca, &pai);
    janela.show();
    const QRect area = pai.screen()->availableGeometry();
    // Within the frame's few pixels, which the window does not know before it is shown.
    QVERIFY(qAbs(janela.frameGeometry().center().x() - area.center().x()) <= 4);
    QVERIFY(janela.frameGeometry().top() >= area.top());
    // A window taller than the available area cannot be centred and keep its top visible, so the
    // vertical centre is checked only when it fits.
    if (janela.frameGeometry().height() < area.height())
      QVERIFY(qAbs(janela.frameGeometry().center().y() - area.center().y()) <= 4);
  }

  void copiarPoeOCodigoNaAreaDeTransferencia() {
    // Emptied first, so that text left by something else cannot make the comparison pass.
    QApplication::clipboard()->clear();
    janelas::frmPix janela(kCobranca);
    janela.show();
    QTest::mouseClick(janela.cmdCopiar, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), esperado());
    QVERIFY(janela.isVisible());
  }

  void escOuFecharFecham_data() {
    QTest::addColumn<bool>("esc");
    QTest::newRow("Esc") << true;
    QTest::newRow("Fechar") << false;
  }
  void escOuFecharFecham() {
    QFETCH(bool, esc);
    janelas::frmPix janela(kCobranca);
    janela.show();
    if (esc)
      QTest::keyClick(&janela, Qt::Key_Escape);
    else
      QTest::mouseClick(janela.cmdFechar, Qt::LeftButton);
    QVERIFY(!janela.isVisible());
    QCOMPARE(janela.result(), int(QDialog::Rejected));
  }

  // The entry point opens nothing without a valid key in "Dados da Loja".
  void abrirSoComChaveValida_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("abre");
    QTest::newRow("sem chave") << QString() << false;
    // Written straight to the stored data, past any form that might refuse it, so the entry point
    // has to validate the key itself.
    QTest::newRow("chave inválida editada à mão") << QStringLiteral("caixa@loja") << false;
    QTest::newRow("chave válida") << QStringLiteral("+55 88 3511-0000") << true;
  }
  void abrirSoComChaveValida() {
    QFETCH(QString, chave);
    QFETCH(bool, abre);
    gravarChave(chave);
    // Stays empty unless the replacement runs, which lets the test check the call apart from the
    // returned value.
    std::optional<janelas::CobrancaPorPix> aberta;
    ganchos_->abrirPagamentoPorPix([&](QWidget*, const janelas::CobrancaPorPix& c) { aberta = c; });
    QCOMPARE(janelas::abrirPagamentoPorPix(nullptr, kCobranca), abre);
    QCOMPARE(aberta.has_value(), abre);
    if (abre) {
      QCOMPARE(aberta->valor, kCobranca.valor);
      QCOMPARE(aberta->codigoCliente, kCobranca.codigoCliente);
      QCOMPARE(aberta->parcela, kCobranca.parcela);
    }
  }

  // Without a replacement, the window itself opens, modal, and closes with Esc.
  void abrirMostraAJanelaModal() {
    QString titulo, codigo;
    // Queued before the call below, which blocks while the modal window is open. The window's own
    // event loop runs this, reads the texts and closes it, and without the Esc the call would not
    // return.
    QTimer::singleShot(0, this, [&] {
      if (auto* janela = qobject_cast<janelas::frmPix*>(QApplication::activeModalWidget())) {
        titulo = janela->windowTitle();
        codigo = QString::fromStdString(janela->codigo());
        QTest::keyClick(janela, Qt::Key_Escape);
      }
    });
    QVERIFY(janelas::abrirPagamentoPorPix(nullptr, kCobranca));
    QCOMPARE(titulo, QStringLiteral("Pagamento por PIX"));
    QCOMPARE(codigo, esperado());
  }
};

ZELMORA_QTEST_MAIN(TesteFrmPix)
#include "tst_frmPix.moc"
