/*
 * Drives the payment-reversal window with real clicks against a temporary data file, then checks
 * three things: what the file holds, what the list shows and which message boxes appeared. Before
 * each test a small register is built with the clock frozen, so every undo time is known in
 * advance. Tests then open the window, sometimes change the file behind its back, and click
 * through one shared helper. Message boxes, the question for the reason and the print dialog are
 * answered by hooks, which have to be set before the click because the click runs the whole
 * operation before it returns. The receipt tests read the saved PDF back as text, and the last
 * test exercises the reason dialog alone.
 */
#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "AmbienteDeJanela.h"
#include "Ferramenta.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "Pdf.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "ServidorDeTeste.h"
#include "SqlDoArmazem.h"
#include "dados/Caminho.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/Saida.h"
#include "janelas/DialogoDoMotivo.h"
#include "janelas/PainelProcura.h"
#include "janelas/frmEstorno.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"

using namespace std::chrono;

// QObject has to be the first base for moc. The second base is private and supplies `banco_`,
// `pasta_`, `ganchos_` and `respostas_`. Qt Test runs `init` and `cleanup` around each test, and
// again for each row of a `_data` function, so no test sees another's changes.
class tst_frmEstorno : public QObject, apoio::AmbienteDeJanela {
  Q_OBJECT

  std::unique_ptr<janelas::frmEstorno> janela_;
  // The answer given when the window asks for the reason; `nullopt` stands for "Cancelar".
  std::optional<QString> motivo_;
  // Counts how often the reason was asked. That question goes through its own hook, so it does not
  // show up in `respostas_`.
  int motivosPedidos_ = 0;

  // What the file holds: each instalment's Pagou, each payment's undo time and reason.
  std::string estado() const {
    // Builds "rowid:Pagou;...#Código:EstornadoEm:MotivoDoEstorno;...", both halves in key order so
    // that two snapshots can be compared as text. The cast makes the flag read 0 or 1. The
    // coalesce matters because joining NULL to a text gives NULL in SQL, which would lose the
    // entry of a payment that was not undone; with it, payment 2 reads "2::".
    return apoio::textoDe(
               banco_,
               "SELECT " +
                   apoio::juntados(banco_, "rowid || ':' || CAST(\"Pagou\" AS INTEGER)", ";") +
                   " FROM (SELECT rowid, \"Pagou\" FROM \"tblVencimentos\" ORDER BY rowid) AS t") +
           "#" +
           apoio::textoDe(
               banco_,
               "SELECT " + apoio::juntados(banco_, "l", ";") +
                   " FROM (SELECT \"Código\" || ':' || coalesce(\"EstornadoEm\", '') || ':' || "
                   "coalesce(\"MotivoDoEstorno\", '') AS l FROM \"tblPagamentos\" ORDER BY "
                   "\"Código\") AS t");
  }

  // The window stays in `janela_`, where `estornar` finds its button. It reads the file when
  // opened, so rows a test wants listed must be inserted before this call.
  janelas::frmEstorno& abrir() {
    janela_ = std::make_unique<janelas::frmEstorno>();
    janela_->show();
    return *janela_;
  }

  // Prepares the answer to the confirmation first: the box opens inside the click, which returns
  // only when the operation is over.
  void estornar(ui::Resposta resposta) {
    respostas_->responder(resposta);
    QTest::mouseClick(janela_->cmdEstornar, Qt::LeftButton);
  }

 private slots:
  void init() {
    // Comes first, because the hooks and the data file used below belong to the environment it
    // opens.
    abrirAmbiente();
    // This instant is the undo time the tests expect, "2025-03-12 15:40:00" in the file and
    // "12/03/2025 15:40" in the list.
    ganchos_->relogio(local_days{year{2025} / 3 / 12} + hours{15} + minutes{40});
    motivo_ = QStringLiteral("Pago por engano");
    motivosPedidos_ = 0;
    // Reads `motivo_` when the question is asked, not now, so a test can still change the answer
    // after `init`.
    ganchos_->perguntaDoMotivo([this](QWidget*) {
      ++motivosPedidos_;
      return motivo_;
    });
    // Ana: instalments of 10/01 and 10/02 paid; Bia: one paid and already undone.
    apoio::executarSql(
        banco_,
        "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana D''Ávila'), ('Bia');"
        "INSERT INTO \"tblVencimentos\" VALUES (1, '2025-01-10', 1234.56, TRUE),"
        " (1, '2025-02-10', 100, TRUE), (2, '2025-01-10', 50, FALSE), (1, '2025-04-10', 100, "
        "FALSE);"
        "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", \"PagoEm\", "
        "\"EstornadoEm\", "
        "\"MotivoDoEstorno\") VALUES (1, '2025-01-10', 1234.56, '2025-01-09 09:05:00', NULL, NULL),"
        " (1, '2025-02-10', 100, '2025-02-11 17:30:00', NULL, NULL),"
        " (2, '2025-01-10', 50, '2025-01-10 10:00:00', '2025-01-11 08:00:00', 'Cheque sem "
        "fundo');"
        // The one of 10/02 received at the counter, late, by PIX.
        "UPDATE \"tblPagamentos\" SET \"Multa\" = 2, \"Juros\" = 0.33, \"Forma\" = 'PIX' WHERE "
        "\"Código\" = 2;");
  }

  void cleanup() {
    // The window goes before the environment, since it still has the data file open.
    janela_.reset();
    fecharAmbiente();
  }

  void listaOsPagamentosDoClienteDoMaisNovo() {
    auto& janela = abrir();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Estorno de Pagamento"));
    QCOMPARE(janela.lblCodigo->text(), QStringLiteral("1"));
    QCOMPARE(janela.lbNome->text(), QStringLiteral("Ana D'Ávila"));
    // Payment 2 (11/02) comes before payment 1 (09/01), so row 0 is the newest and `selectRow(1)`
    // in other tests means the instalment of 10/01. An empty form of payment leaves its column
    // empty.
    QCOMPARE(apoio::linhasDaLista(*janela.lstPagamentos),
             QStringList({"10/02/2025|R$ 100,00|R$ 2,00|R$ 0,33|PIX|11/02/2025 17:30|Não|",
                          "10/01/2025|R$ 1.234,56|R$ 0,00|R$ 0,00||09/01/2025 09:05|Não|"}));
    // No row was selected by the test, so opening the window is enough to have a payment to act
    // on.
    QVERIFY(janela.cmdEstornar->isEnabled());
    QVERIFY(janela.cmdRecibo->isEnabled());

    // An undone payment is shown apart and can be neither undone nor receipted.
    janela.painelProcura->txtCodProc->setText(QStringLiteral("2"));
    QTest::mouseClick(janela.painelProcura->cmdProcurar, Qt::LeftButton);
    QCOMPARE(janela.lbNome->text(), QStringLiteral("Bia"));
    QCOMPARE(apoio::linhasDaLista(*janela.lstPagamentos),
             QStringList{
                 "10/01/2025|R$ 50,00|R$ 0,00|R$ 0,00||10/01/2025 10:00|Sim, em 11/01/2025 08:00|"
                 "Cheque sem fundo"});
    QVERIFY(!janela.cmdEstornar->isEnabled());
    QVERIFY(!janela.cmdRecibo->isEnabled());
  }

  // "Sim" and a reason: the instalment is open again and the payment kept as undone.
  void estornoReabreAParcelaEGuardaOMotivo() {
    auto& janela = abrir();
    janela.lstPagamentos->selectRow(1);  // 10/01
    estornar(ui::Resposta::Yes);
    // Only the confirmation appears here: the reason comes through its hook, and success shows no
    // message.
    QCOMPARE(respostas_->perguntas().size(), 1);
    const ui::Pergunta& p = respostas_->perguntas().front();
    QCOMPARE(p.texto, QStringLiteral("Confirma o estorno deste pagamento?"));
    QCOMPARE(p.botoes, ui::Botoes::YesNoPadraoNao);
    QCOMPARE(p.icone, ui::Icone::Pergunta);
    // Instalment 1 went from 1 to 0 and payment 1 gained its time and reason. Everything else,
    // Bia's earlier reversal included, is as `init` left it.
    QCOMPARE(estado(), std::string("1:0;2:1;3:0;4:0#1:2025-03-12 15:40:00:Pago por engano;2::;"
                                   "3:2025-01-11 08:00:00:Cheque sem fundo"));
    // The undone payment keeps its place in the list, and the row already shows the new state
    // without the window being reopened.
    QCOMPARE(
        apoio::linhasDaLista(*janela.lstPagamentos)[1],
        QStringLiteral(
            "10/01/2025|R$ 1.234,56|R$ 0,00|R$ 0,00||09/01/2025 09:05|Sim, em 12/03/2025 15:40|"
            "Pago por engano"));
    // A transaction left open would keep the file locked for other programs.
    QVERIFY(!janela.Data1->Database()->inTransaction());
  }

  // "Não" (the default), or "Cancelar" on the reason: nothing changes.
  void naoOuCancelarNaoMudaNada() {
    abrir();
    // Taken after opening, so the comparison covers only what the two clicks do.
    const std::string antes = estado();
    estornar(ui::Resposta::No);
    // The reason is asked only after "Sim", so refusing the confirmation never reaches it.
    QCOMPARE(motivosPedidos_, 0);
    motivo_ = std::nullopt;
    estornar(ui::Resposta::Yes);
    QCOMPARE(motivosPedidos_, 1);
    QCOMPARE(estado(), antes);
    // One confirmation for each click; cancelling the reason adds no message.
    QCOMPARE(respostas_->perguntas().size(), 2);
  }

  // Changed by another copy since the list was read: nothing is written, the user is told,
  // and the list shows the file as it is.
  void mudadoEmOutroLugarNaoEstorna_data() {
    QTest::addColumn<QString>("porOutraCopia");
    QTest::addColumn<QString>("naMensagem");
    // Each row touches instalment 2 or payment 2, the newest, because the test clicks without
    // selecting and so acts on the first row of the list.
    QTest::newRow("parcela reaberta")
        << "UPDATE \"tblVencimentos\" SET \"Pagou\" = FALSE WHERE rowid=2"
        << "reaberta, excluída ou alterada";
    QTest::newRow("parcela excluída") << "DELETE FROM \"tblVencimentos\" WHERE rowid=2"
                                      << "reaberta, excluída ou alterada";
    QTest::newRow("outro valor") << "UPDATE \"tblVencimentos\" SET \"Valor\"=90 WHERE rowid=2"
                                 << "reaberta, excluída ou alterada";
    QTest::newRow("já estornado") << "UPDATE \"tblPagamentos\" SET \"EstornadoEm\"='2025-03-12 "
                                     "15:00:00', \"MotivoDoEstorno\"='x' "
                                     "WHERE \"Código\"=2"
                                  << "já foi estornado";
  }
  void mudadoEmOutroLugarNaoEstorna() {
    QFETCH(QString, porOutraCopia);
    QFETCH(QString, naMensagem);
    auto& janela = abrir();
    // Runs after the window has read its list, which is now out of date. The snapshot below is
    // taken after this change, so it holds the other copy's version, and the click must leave that
    // intact.
    apoio::executarSql(banco_, porOutraCopia.toStdString());
    const std::string antes = estado();
    estornar(ui::Resposta::Yes);
    QCOMPARE(estado(), antes);
    // The confirmation and then the refusal, which is the last one and offers only OK.
    QCOMPARE(respostas_->perguntas().size(), 2);
    QVERIFY2(respostas_->perguntas().back().texto.contains(naMensagem),
             qPrintable(respostas_->perguntas().back().texto));
    QCOMPARE(respostas_->perguntas().back().botoes, ui::Botoes::OK);
    QVERIFY(!janela.Data1->Database()->inTransaction());
    // Both payments are still listed: even an undone payment, or one whose instalment was deleted,
    // keeps its row.
    QCOMPARE(janela.lstPagamentos->rowCount(), 2);
  }

  // While another program holds the file's write lock nothing can be undone: the user is told,
  // nothing is half done, and once the lock is gone the same click works.
  void arquivoBloqueadoPorOutroPrograma() {
    if (apoio::noServidor()) QSKIP("trava do arquivo de dados: o servidor não tem");
    auto& janela = abrir();
    const std::string antes = estado();
    {
      // A second connection plays the other program. BEGIN IMMEDIATE takes the write lock at once
      // without writing anything, and the inner block closes the connection before the second try.
      SQLite::Database outro(banco_, SQLite::OPEN_READWRITE);
      outro.exec("BEGIN IMMEDIATE");
      estornar(ui::Resposta::Yes);
      QCOMPARE(respostas_->perguntas().size(), 2);
      QCOMPARE(respostas_->perguntas().back().icone, ui::Icone::Erro);
      QVERIFY2(respostas_->perguntas().back().texto.contains(QStringLiteral("bloqueado")),
               qPrintable(respostas_->perguntas().back().texto));
      // The failed attempt must not leave its own transaction open, or the retry below could not
      // start a new one.
      QVERIFY(!janela.Data1->Database()->inTransaction());
      outro.exec("ROLLBACK");
    }
    QCOMPARE(estado(), antes);
    estornar(ui::Resposta::Yes);
    // Two boxes from the blocked attempt plus one confirmation: the retry brought no error
    // message.
    QCOMPARE(respostas_->perguntas().size(), 3);
    QVERIFY(estado() != antes);
    QVERIFY(janela.pagamentos().front().estornado());
  }

  // The receipt as a PDF: the shop, "RECIBO", the amount in figures and in words, the client,
  // the instalment and the payment's date.
  void reciboEmPdf() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    // Redirects the settings to the test's own folder. It must come before the shop data are
    // saved, or they would be written over the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(pasta_->arquivo("config")));
    impressao::gravarDadosDaLoja({QStringLiteral("Loja Zelmora"), QString(),
                                  QStringLiteral("Rua das Flores, 12"), QStringLiteral("Recife"),
                                  QStringLiteral("PE"), QStringLiteral("(81) 3333-4444")});
    const QString pdf = QString::fromStdString(pasta_->arquivo("recibo.pdf"));
    // Stands in for the file dialog and returns the chosen path. The lambda holds `pdf` by
    // reference, so it may only be called while this function is running.
    ganchos_->dialogosDeImpressao(
        {[&](QWidget*, const QString&, const QString&, const QString&) { return pdf; }, {}});
    auto& janela = abrir();
    janela.lstPagamentos->selectRow(1);
    janela.mnuSalvarRecibo->trigger();
    // Only the message saying where the PDF went.
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas().front().icone, ui::Icone::Informacao);
    QCOMPARE(respostas_->perguntas().front().texto,
             QStringLiteral("O PDF foi gravado em \"%1\".").arg(pdf));
    QCOMPARE(apoio::paginasDoPdf(pdf), 1);
    // `simplified` turns line breaks and runs of spaces into single spaces, so a phrase that wraps
    // on the page still matches.
    const QString texto = apoio::textoDoPdf(pdf).simplified();
    // The receipt is dated by the payment, 09/01/2025, and not by the frozen clock, which says
    // 12/03/2025.
    for (const QString& parte :
         {QStringLiteral("RECIBO"), QStringLiteral("Loja Zelmora"), QStringLiteral("Recife - PE"),
          QStringLiteral("R$ 1.234,56"), QStringLiteral("Ana D'Ávila (código 1)"),
          QStringLiteral("mil duzentos e trinta e quatro reais e cinquenta e seis centavos"),
          QStringLiteral("referente à parcela com vencimento em 10/01/2025"),
          QStringLiteral("09/01/2025 09:05"), QStringLiteral("Recife, 09/01/2025")})
      QVERIFY2(texto.contains(parte), qPrintable(parte + QStringLiteral(" em: ") + texto));
    // The shop heads the body only; nothing is printed on the half that is cut away.
    QCOMPARE(texto.count(QStringLiteral("Loja Zelmora")), 1);
    QVERIFY2(!texto.contains(QStringLiteral("Página")), qPrintable(texto));
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    // Leaves a picture of the page in the output folder for a person to look at; nothing is
    // compared with it.
    apoio::primeiraPaginaEmPng(pdf, QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/recibo"), 80);
  }

  // A payment kept without a due date or without an amount (its instalment had none that
  // could be read) says so on the receipt, rather than leave a gap or claim zero.
  void reciboSemDataOuSemValor_data() {
    QTest::addColumn<QString>("vencimento");  // SQL
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    // The first two columns are pasted into the INSERT as SQL, so a date carries its own quotes
    // and NULL has none.
    QTest::newRow("sem data") << "NULL"
                              << "50"
                              << "Recebemos de Caio (código 3) a quantia de R$ 50,00 (cinquenta "
                                 "reais), referente à parcela sem data de vencimento válida.";
    QTest::newRow("sem valor") << "'2025-01-10'"
                               << "NULL"
                               << "Recebemos de Caio (código 3) o pagamento da parcela com "
                                  "vencimento em 10/01/2025, sem valor registrado.";
  }
  void reciboSemDataOuSemValor() {
    QFETCH(QString, vencimento);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(pasta_->arquivo("config")));
    impressao::gravarDadosDaLoja({QStringLiteral("Loja Zelmora"), {}, {}, {}, {}, {}});
    // Caio follows Ana and Bia and so gets code 3, the number that both the payment and the
    // expected sentence use.
    apoio::executarSql(
        banco_,
        "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Caio');"
        "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", "
        "\"PagoEm\") VALUES (3, " +
            vencimento.toStdString() + ", " + valor.toStdString() + ", '2025-03-01 10:00:00');");
    const QString pdf = QString::fromStdString(pasta_->arquivo("recibo.pdf"));
    ganchos_->dialogosDeImpressao(
        {[&](QWidget*, const QString&, const QString&, const QString&) { return pdf; }, {}});
    auto& janela = abrir();
    janela.painelProcura->txtCodProc->setText(QStringLiteral("3"));
    QTest::mouseClick(janela.painelProcura->cmdProcurar, Qt::LeftButton);
    QCOMPARE(janela.lstPagamentos->rowCount(), 1);
    janela.lstPagamentos->selectRow(0);
    janela.mnuSalvarRecibo->trigger();
    const QString texto = apoio::textoDoPdf(pdf).simplified();
    QVERIFY2(texto.contains(esperado), qPrintable(texto));
    QVERIFY2(!texto.contains(QStringLiteral("zero reais")), qPrintable(texto));
  }

  // The reason is required: OK on an empty box says so and keeps the dialog open.
  void motivoEObrigatorio() {
    // Uses the dialog by itself; the reversal window is not opened here.
    janelas::DialogoDoMotivo dialogo;
    dialogo.show();
    // The focus check below means nothing until the window system has shown the dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QCOMPARE(QApplication::focusWidget(), dialogo.txtMotivo);
    QCOMPARE(dialogo.txtMotivo->maxLength(), 200);
    // Blanks alone count as empty.
    dialogo.txtMotivo->setText(QStringLiteral("   "));
    QTest::mouseClick(dialogo.cmdOK, Qt::LeftButton);
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas().front().texto, QStringLiteral("Informe o motivo do estorno."));
    QVERIFY(dialogo.isVisible());
    // A result of 0 is also what `Rejected` gives, so it is the visibility check that tells "still
    // open" from "cancelled".
    QCOMPARE(dialogo.result(), 0);
    dialogo.txtMotivo->setText(QStringLiteral("  Valor errado "));
    QTest::mouseClick(dialogo.cmdOK, Qt::LeftButton);
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    // The blanks around the text are removed, so the stored reason is clean.
    QCOMPARE(dialogo.motivo(), QStringLiteral("Valor errado"));
  }
};

// The moc include below is needed because the `Q_OBJECT` class is defined in this .cpp rather than
// in a header.
ZELMORA_QTEST_MAIN(tst_frmEstorno)
#include "tst_frmEstorno.moc"
