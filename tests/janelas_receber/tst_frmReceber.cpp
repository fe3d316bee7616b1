/*
 * Drives the window that receives instalments against a temporary database, with a fixed clock and
 * scripted answers to its questions. init() stores the shop, its charges and the instalments, and
 * a test then opens the window, selects rows, fills in the form and the amount, and clicks. The
 * outcome is read from the list on the screen, from the questions recorded and from estado(),
 * which turns both tables into one string. Answers must be queued before the click, since the
 * questions come up while the click is being handled.
 */
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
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
#include "SqlDoArmazem.h"
#include "dados/Caminho.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/Saida.h"
#include "janelas/EncargosDaLoja.h"
#include "janelas/PainelProcura.h"
#include "janelas/frmPix.h"
#include "janelas/frmReceber.h"
#include "relogio/Relogio.h"

using namespace std::chrono;

// Ana: open instalments of 10/02 (R$ 33,3333), 10/03 and 10/04 (R$ 100,00); today 20/03/2026;
// the shop charges 2% and 1% a month with no grace period.
class tst_frmReceber : public QObject, apoio::AmbienteDeJanela {
  Q_OBJECT

  std::unique_ptr<janelas::frmReceber> janela_;

  // Each instalment "due|amount|paid" in key order, then each payment.
  std::string estado() const {
    using apoio::comCasas;
    using apoio::juntados;
    // The ordering sits in the inner query so that the outer one joins rows already sorted.
    // Amounts are cut to two decimal places, so 33.3333 reads as 33.33, and with no payments the
    // string ends at the "#".
    return apoio::textoDe(banco_, "SELECT " + juntados(banco_, "l", ";") +
                                      " FROM (SELECT \"dtVencimento\" || '|' || " +
                                      comCasas(banco_, "\"Valor\"", 2) +
                                      " || '|' || CASE WHEN \"Pagou\" THEN 1 ELSE 0 END AS l "
                                      "FROM \"tblVencimentos\" ORDER BY rowid) AS t") +
           "#" +
           apoio::textoDe(banco_, "SELECT " + juntados(banco_, "l", ";") +
                                      " FROM (SELECT \"dtVencimento\" || '|' || " +
                                      comCasas(banco_, "\"Valor\"", 2) + " || '|' || " +
                                      comCasas(banco_, "\"Multa\"", 2) + " || '|' || " +
                                      comCasas(banco_, "\"Juros\"", 2) +
                                      " || '|' || \"Forma\" AS l FROM \"tblPagamentos\" ORDER BY "
                                      "\"Código\") AS t");
  }

  // The data, the shop's key and the clock must be in place before this call if the window is to
  // show them when it opens. The member keeps the window alive until cleanup().
  janelas::frmReceber& abrir() {
    janela_ = std::make_unique<janelas::frmReceber>();
    janela_->show();
    return *janela_;
  }

  // Rows are counted as listed, by due date: 0 is 10/02, 1 is 10/03 and 2 is 10/04. The selection
  // is cleared first because the window opens with row 0 selected, and Select adds each row to the
  // ones before it.
  void escolher(std::initializer_list<int> linhas) {
    janela_->lstParcelas->clearSelection();
    for (int l : linhas)
      janela_->lstParcelas->selectionModel()->select(
          janela_->lstParcelas->model()->index(l, 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // The answer is queued behind any given earlier, so a test that needs two answers calls
  // responder() first for the confirmation and passes the receipt's answer here.
  void receber(const QString& forma, ui::Resposta resposta) {
    janela_->cboForma->setCurrentText(forma);
    respostas_->responder(resposta);
    QTest::mouseClick(janela_->cmdReceber, Qt::LeftButton);
  }

 private slots:
  void init() {
    // Comes first because the lines below use the folder, the hooks and the database it prepares.
    abrirAmbiente();
    // Has to come before the shop's data and the charges are saved, so that they go to the test's
    // folder and not to the user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(pasta_->arquivo("config")));
    impressao::gravarDadosDaLoja({QStringLiteral("Loja Zelmora"), QString(), QString(),
                                  QStringLiteral("Recife"), QStringLiteral("PE"), QString()});
    // The rates are in hundredths of a percent: 200 is the 2% fine and 100 is the 1% monthly
    // interest. The last 0 is the days of grace.
    janelas::gravarEncargos({200, 100, 0});
    // The days of delay depend on this date: from 10/02 to 20/03 there are 18 days left in
    // February plus 20 in March, which gives the 38 the list shows.
    ganchos_->relogio(local_days{year{2026} / 3 / 20} + hours{10});
    // Ana's instalments go in out of date order, so the list has to sort them, and 10/03 gets
    // rowid 1. Bia's has the same due date as one of Ana's and would show up if the list were not
    // limited to one client.
    apoio::executarSql(banco_,
                       "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana D''Ávila'), ('Bia');"
                       "INSERT INTO \"tblVencimentos\" VALUES (1, '2026-03-10', 100, FALSE),"
                       " (1, '2026-04-10', 100, FALSE), (1, '2026-02-10', 33.3333, FALSE),"
                       " (2, '2026-03-10', 10, FALSE);");
  }

  void cleanup() {
    // The window goes before the environment it works on is closed. Qt Test calls cleanup() after
    // a failed check too.
    janela_.reset();
    fecharAmbiente();
  }

  void listaEmAbertoPorVencimentoComEncargos() {
    auto& janela = abrir();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Receber Parcelas"));
    QCOMPARE(janela.lbNome->text(), QStringLiteral("Ana D'Ávila"));
    QStringList cabecalhos;
    for (int c = 0; c < janela.lstParcelas->columnCount(); ++c)
      cabecalhos << janela.lstParcelas->horizontalHeaderItem(c)->text();
    QCOMPARE(cabecalhos,
             (QStringList{"Vencimento", "Valor", "Dias de atraso", "Multa", "Juros", "Total"}));
    // The fine is 2% of the amount and the interest is 1% for 30 days, in proportion to the delay.
    // For 33.3333 and 38 days that is 0.6667 and 0.4222, so 34.4222 in all, shown as R$ 34,42. An
    // instalment not yet due has neither.
    QCOMPARE(apoio::linhasDaLista(*janela.lstParcelas),
             (QStringList{"10/02/2026|R$ 33,33|38|R$ 0,67|R$ 0,42|R$ 34,42",
                          "10/03/2026|R$ 100,00|10|R$ 2,00|R$ 0,33|R$ 102,33",
                          "10/04/2026|R$ 100,00|0|R$ 0,00|R$ 0,00|R$ 100,00"}));
    // No form of payment until the clerk picks one; the amount follows the selection.
    QCOMPARE(janela.cboForma->currentIndex(), -1);
    QCOMPARE(janela.cboForma->count(), 4);
    // The first row is already selected when the window opens, so the field starts with its total.
    QCOMPARE(janela.txtValorRecebido->text(), QStringLiteral("R$ 34,42"));
    escolher({0, 1});
    // R$ 34,42 plus R$ 102,33.
    QCOMPARE(janela.txtValorRecebido->text(), QStringLiteral("R$ 136,75"));
    // Without a PIX key there is no PIX button.
    QVERIFY(!janela.cmdPix->isVisible());
  }

  // The question names the amount and defaults to "Não"; "Não" writes nothing, "Sim" records
  // each payment with its charges and form, then offers the receipt.
  void receberPerguntaEGravaComEncargosEForma() {
    auto& janela = abrir();
    escolher({0, 1});
    // Taken after the selection and before the click, so any difference later comes from the
    // receiving itself.
    const std::string antes = estado();
    receber(QStringLiteral("Cartão de débito"), ui::Resposta::No);
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas()[0].texto,
             QStringLiteral("Confirma o recebimento de R$ 136,75?"));
    QCOMPARE(respostas_->perguntas()[0].botoes, ui::Botoes::YesNoPadraoNao);
    QCOMPARE(estado(), antes);

    // Forgets the first question, so the counts and indexes below start again from zero.
    respostas_->limpar();
    respostas_->responder(ui::Resposta::Yes);
    respostas_->responder(ui::Resposta::No);  // no receipt
    // Clicked directly, without choosing again: the refusal must have left the rows and the form
    // of payment as they were.
    QTest::mouseClick(janela_->cmdReceber, Qt::LeftButton);
    QCOMPARE(respostas_->perguntas().size(), 2);
    QVERIFY(respostas_->perguntas()[1].texto.contains(QStringLiteral("recibo")));
    // The instalments come in the order they were inserted, while the payments come in the order
    // they were recorded, 10/02 first. The payment's amount leaves out the fine and the interest,
    // which have their own columns.
    QCOMPARE(estado(), std::string("2026-03-10|100.00|1;2026-04-10|100.00|0;2026-02-10|33.33|1;"
                                   "2026-03-10|10.00|0#"
                                   "2026-02-10|33.33|0.67|0.42|Cartão de débito;"
                                   "2026-03-10|100.00|2.00|0.33|Cartão de débito"));
    QCOMPARE(apoio::linhasDaLista(*janela.lstParcelas),
             QStringList{"10/04/2026|R$ 100,00|0|R$ 0,00|R$ 0,00|R$ 100,00"});
    // The form is cleared after recording, so the next receipt cannot inherit it unnoticed.
    QCOMPARE(janela.cboForma->currentIndex(), -1);
  }

  // R$ 50,00 of R$ 102,33: charges first, R$ 47,67 of the amount paid, R$ 52,33 left open,
  // which owes nothing more that day: the fine and the interest up to today are paid.
  void recebimentoParcialDivideAParcela() {
    auto& janela = abrir();
    escolher({1});
    // Typed after the selection, because selecting rows fills this field with their total.
    janela.txtValorRecebido->setText(QStringLiteral("50,00"));
    // This answers the confirmation, and the "Não" passed to receber() below turns down the
    // receipt.
    respostas_->responder(ui::Resposta::Yes);
    receber(QStringLiteral("Dinheiro"), ui::Resposta::No);
    QCOMPARE(respostas_->perguntas()[0].texto,
             QStringLiteral("Confirma o recebimento de R$ 50,00?"));
    // The original row keeps its place with its amount lowered to 47.67 and marked as paid. The
    // rest is a new row at the end with the same due date, and the two still add up to 100.00.
    QCOMPARE(estado(), std::string("2026-03-10|47.67|1;2026-04-10|100.00|0;2026-02-10|33.33|0;"
                                   "2026-03-10|10.00|0;2026-03-10|52.33|0#"
                                   "2026-03-10|47.67|2.00|0.33|Dinheiro"));
    // The delay is still counted as 10 days, yet the charges are zero. Charging them again on the
    // remainder would make the client pay the same days twice.
    QVERIFY(apoio::linhasDaLista(*janela.lstParcelas)
                .contains(QStringLiteral("10/03/2026|R$ 52,33|10|R$ 0,00|R$ 0,00|R$ 52,33")));
  }

  void recusas_data() {
    QTest::addColumn<QList<int>>("linhas");
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // An empty form tells recusas() to click without choosing one, so the box stays at no
    // selection.
    QTest::newRow("sem forma") << QList<int>{1} << QString() << "102,33"
                               << "Escolha a forma de pagamento.";
    // One centavo above the R$ 102,33 owed, the smallest excess that can be typed in whole
    // centavos.
    QTest::newRow("maior que o total") << QList<int>{1} << "PIX"
                                       << "102,34"
                                       << "O valor recebido é maior que o total devido.";
    QTest::newRow("zero") << QList<int>{1} << "PIX"
                          << "0,00"
                          << "maior que zero";
    // R$ 100,00 is less than the R$ 136,75 of the two rows, and a partial amount is accepted for a
    // single instalment only.
    QTest::newRow("parcial em várias") << QList<int>{0, 1} << "PIX"
                                       << "100,00"
                                       << "uma parcela por vez";
    // Exactly the charges, R$ 2,00 plus R$ 0,33. Nothing would be left to pay off the instalment,
    // so the limit itself is refused as well.
    QTest::newRow("não cobre os encargos") << QList<int>{1} << "PIX"
                                           << "2,33"
                                           << "não cobre a multa e os juros";
    QTest::newRow("não é valor") << QList<int>{1} << "PIX"
                                 << "abc"
                                 << "não é um valor";
  }
  // Refused before the question, nothing written.
  void recusas() {
    QFETCH(QList<int>, linhas);
    QFETCH(QString, forma);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    auto& janela = abrir();
    janela_->lstParcelas->clearSelection();
    for (int l : linhas)
      janela.lstParcelas->selectionModel()->select(
          janela.lstParcelas->model()->index(l, 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Must follow the selection, which would otherwise overwrite the value under test.
    janela.txtValorRecebido->setText(valor);
    const std::string antes = estado();
    if (forma.isEmpty())
      QTest::mouseClick(janela.cmdReceber, Qt::LeftButton);
    else
      receber(forma, ui::Resposta::Yes);
    // The refusal is the one message recorded. Had the confirmation come up before it, there would
    // be two.
    QCOMPARE(respostas_->perguntas().size(), 1);
    QVERIFY2(respostas_->perguntas()[0].texto.contains(mensagem),
             qPrintable(respostas_->perguntas()[0].texto));
    QCOMPARE(estado(), antes);
  }

  // Another copy paid one of them while the question was up: nothing is written, the message
  // names it, and it comes after the transaction ended (another write goes through meanwhile).
  void outraCopiaPagouEnquantoPerguntava() {
    auto& janela = abrir();
    escolher({0, 1});
    // Runs while a message is up. At the confirmation it pays the instalment with rowid 1, due
    // 10/03. At the later message it writes a name that is already there, which changes no data
    // and shows only that the database accepts a write.
    respostas_->aoPerguntar([&](const ui::Pergunta& p) {
      if (p.texto.startsWith(QStringLiteral("Confirma")))
        apoio::executarSql(banco_,
                           "UPDATE \"tblVencimentos\" SET \"Pagou\" = TRUE WHERE rowid = 1");
      else
        apoio::executarSql(banco_,
                           "UPDATE \"tblClientes\" SET \"Nome\" = 'Bia' WHERE \"Código\" = 2");
    });
    // 10/02 was selected too and is still open, but it is not recorded on its own: losing one
    // instalment cancels the whole receipt. Nothing follows the "#".
    const std::string depois =
        "2026-03-10|100.00|1;2026-04-10|100.00|0;2026-02-10|33.33|0;2026-03-10|10.00|0#";
    receber(QStringLiteral("PIX"), ui::Resposta::Yes);
    QCOMPARE(respostas_->perguntas().size(), 2);
    QVERIFY2(respostas_->perguntas()[1].texto.contains(
                 QStringLiteral("vencimento em 10/03/2026 já foi paga ou excluída")),
             qPrintable(respostas_->perguntas()[1].texto));
    QCOMPARE(estado(), depois);
    // The list is read again after the refusal, so the instalment paid elsewhere is gone and 10/02
    // and 10/04 remain.
    QCOMPARE(apoio::linhasDaLista(*janela.lstParcelas).size(), 2);
  }

  // The receipt lists each instalment with its charges, the form and the total in words.
  void reciboComEncargosEmPdf() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    const QString pdf = QString::fromStdString(pasta_->arquivo("recibo.pdf"));
    // The second hook stands in for the printer dialog: it sends the output to a PDF file and
    // returns true, as if the user had accepted. It must be set before the receipt is requested.
    ganchos_->dialogosDeImpressao({{}, [&](QWidget*, QPrinter& impressora) {
                                     impressora.setOutputFormat(QPrinter::PdfFormat);
                                     impressora.setOutputFileName(pdf);
                                     return true;
                                   }});
    abrir();
    escolher({0, 1});
    // Confirms the receiving, and the "Sim" passed to receber() below accepts the receipt.
    respostas_->responder(ui::Resposta::Yes);
    receber(QStringLiteral("PIX"), ui::Resposta::Yes);
    QCOMPARE(apoio::paginasDoPdf(pdf), 1);
    // Runs of spaces and line breaks become one space, so a table row can be searched for as plain
    // text whatever its column spacing.
    const QString texto = apoio::textoDoPdf(pdf).simplified();
    for (const QString& parte :
         {QStringLiteral("RECIBO"), QStringLiteral("R$ 136,75"),
          QStringLiteral("cento e trinta e seis reais e setenta e cinco centavos"),
          QStringLiteral("Ana D'Ávila (código 1)"),
          QStringLiteral("Vencimento Valor Multa Juros Total"),
          QStringLiteral("10/02/2026 R$ 33,33 R$ 0,67 R$ 0,42 R$ 34,42"),
          QStringLiteral("10/03/2026 R$ 100,00 R$ 2,00 R$ 0,33 R$ 102,33"),
          QStringLiteral("Forma de pagamento: PIX")})
      QVERIFY2(texto.contains(parte), qPrintable(parte + QStringLiteral(" em: ") + texto));
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    apoio::primeiraPaginaEmPng(pdf, QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/recibo"), 80);
  }

  // With a PIX key, "P&IX..." shows the amount in "Valor recebido" (charges included).
  void pixMostraOValorRecebido() {
    // Read, changed and written back, so that the name and the town saved by init() are kept. This
    // is done before the window opens, as the button depends on the key.
    impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();
    loja.chavePix = QStringLiteral("529.982.247-25");
    impressao::gravarDadosDaLoja(loja);
    std::optional<janelas::CobrancaPorPix> pedida;
    ganchos_->abrirPagamentoPorPix([&](QWidget*, const janelas::CobrancaPorPix& c) { pedida = c; });
    auto& janela = abrir();
    QVERIFY(janela.cmdPix->isVisible());
    escolher({1});
    QTest::mouseClick(janela.cmdPix, Qt::LeftButton);
    QVERIFY(pedida);
    // The value in the field, not the exact total: 100 plus 2 plus 0.3333 is 102.3333, but the
    // charge is for R$ 102,33.
    QCOMPARE(pedida->valor, *engine::Money::fromReais(102.33));
    QCOMPARE(pedida->codigoCliente, 1);
    // The due date without hyphens identifies the instalment in the charge.
    QCOMPARE(pedida->parcela, QStringLiteral("20260310"));
    QVERIFY(respostas_->perguntas().isEmpty());
  }

  // "P&IX..." refuses what "&Receber" would, and an amount that rounds to no centavo: nothing
  // opens.
  void pixRecusaOQueNaoSeRecebe_data() {
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("zero") << 1 << "0,00"
                          << "maior que zero";
    // 10/04, not late: no charges to cover, yet not a centavo either.
    QTest::newRow("menos de meio centavo") << 2 << "0,004"
                                           << "maior que zero";
    QTest::newRow("negativo") << 1 << "-5,00"
                              << "maior que zero";
    QTest::newRow("maior que o total") << 1 << "102,34"
                                       << "maior que o total devido";
    QTest::newRow("não é valor") << 1 << "abc"
                                 << "não é um valor";
  }
  void pixRecusaOQueNaoSeRecebe() {
    QFETCH(int, linha);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();
    loja.chavePix = QStringLiteral("529.982.247-25");
    impressao::gravarDadosDaLoja(loja);
    bool abriu = false;
    janelas::fixarAbrirPagamentoPorPix(
        [&](QWidget*, const janelas::CobrancaPorPix&) { abriu = true; });
    auto& janela = abrir();
    escolher({linha});
    // After the selection, as in recusas(), or the field would go back to the row's total.
    janela.txtValorRecebido->setText(valor);
    QTest::mouseClick(janela.cmdPix, Qt::LeftButton);
    QVERIFY(!abriu);
    QCOMPARE(respostas_->perguntas().size(), 1);
    QVERIFY2(respostas_->perguntas()[0].texto.contains(mensagem),
             qPrintable(respostas_->perguntas()[0].texto));
  }

  void escFecha() {
    auto& janela = abrir();
    QTest::keyClick(&janela, Qt::Key_Escape);
    QVERIFY(!janela.isVisible());
  }
};

ZELMORA_QTEST_MAIN(tst_frmReceber)
#include "tst_frmReceber.moc"
