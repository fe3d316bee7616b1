/*
 * Checks the window that lists the payments received in a period, with the undone ones apart, and
 * its PDF and CSV output. init() fills a temporary database around 12/03/2025 and fixes the clock
 * on that day, so the period the window proposes is known. The tests change the dates and read
 * lists and totals straight away, because the window refreshes without a button. A payment counts
 * on the day it was received and its undo on the day it was undone, and the expected totals rest
 * on that rule.
 */
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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
#include "engine/Database.h"
#include "impressao/Saida.h"
#include "janelas/frmRecebimentos.h"
#include "relogio/Relogio.h"

using namespace std::chrono;

class tst_frmRecebimentos : public QObject {
  Q_OBJECT

  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::unique_ptr<engine::Database> banco_;
  std::unique_ptr<apoio::RespondedorDeTeste> respostas_;
  // Built on a reference to *banco_, so it has to be destroyed before the database. Being declared
  // last, it is also the first to go when the members are destroyed.
  std::unique_ptr<janelas::frmRecebimentos> janela_;

  janelas::frmRecebimentos& abrir() {
    janela_ = std::make_unique<janelas::frmRecebimentos>(*banco_);
    janela_->show();
    return *janela_;
  }

  QString arquivo(const char* nome) const { return QString::fromStdString(pasta_->arquivo(nome)); }

 private slots:
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    const std::string caminho = apoio::criarBancoVazio(*pasta_);
    respostas_ = std::make_unique<apoio::RespondedorDeTeste>();
    // 18:00, earlier than the payment of 23:59:59 below, which must still be listed: the period
    // covers the whole calendar day and does not stop at the present time.
    ganchos_->relogio(local_days{year{2025} / 3 / 12} + hours{18});
    // On 12/03: three payments, one of them undone that day, and the undo of a payment of
    // 11/03; on 11/03 that payment and one more; on 13/03 one.
    apoio::executarSql(
        caminho,
        "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Ana D''Ávila'), ('Bia');"
        "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", \"PagoEm\", "
        "\"EstornadoEm\", "
        "\"MotivoDoEstorno\") VALUES"
        " (1, '2025-03-10', 1000.5, '2025-03-12 00:00:00', NULL, NULL),"
        " (2, '2025-02-10', 234.06, '2025-03-12 23:59:59', NULL, NULL),"
        " (2, '2025-01-10', 50, '2025-03-12 10:00:00', '2025-03-12 11:00:00', 'Engano'),"
        " (1, '2025-02-10', 75, '2025-03-11 09:00:00', '2025-03-12 09:30:00', 'Devolvido'),"
        " (1, '2025-04-10', 10, '2025-03-11 23:59:59', NULL, NULL),"
        " (7, '2025-04-10', 20, '2025-03-13 00:00:00', NULL, NULL);"
        // Received at the counter: the form, and late charges on one.
        "UPDATE \"tblPagamentos\" SET \"Forma\" = 'Dinheiro' WHERE \"Valor\" = 1000.5;"
        "UPDATE \"tblPagamentos\" SET \"Forma\" = 'PIX', \"Multa\" = 4.68, \"Juros\" = 0.78 WHERE "
        "\"Valor\" = "
        "234.06;");
    // Opened after the rows were written through the file's path, so the window finds them at its
    // first reading.
    banco_ = engine::OpenDatabase(caminho);
  }

  // Takes things down in order of use: the window before its database, and the folder last, since
  // the database file is inside it.
  void cleanup() {
    janela_.reset();
    banco_.reset();
    respostas_.reset();
    ganchos_.reset();
    pasta_.reset();
  }

  // Today by default, from its first second to its last: the day's payments, the day's undos
  // (each with its payment's own date) and the net.
  void hojeComEstornadosAParte() {
    auto& janela = abrir();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Recebimentos"));
    QCOMPARE(janela.dtInicio->date(), QDate(2025, 3, 12));
    QCOMPARE(janela.dtFim->date(), QDate(2025, 3, 12));
    // The payments at 00:00:00 and 23:59:59 test both ends of the day. The one of R$ 50,00 is
    // listed although it was undone an hour later, because the undo goes in the other list.
    QCOMPARE(apoio::linhasDaLista(*janela.lstRecebidos),
             QStringList({"12/03/2025 00:00|1|Ana D'Ávila|10/03/2025|R$ 1.000,50",
                          "12/03/2025 10:00|2|Bia|10/01/2025|R$ 50,00",
                          "12/03/2025 23:59|2|Bia|10/02/2025|R$ 234,06"}));
    // 1.000,50 plus 50,00 plus 234,06.
    QCOMPARE(janela.lblResumo->text(), QStringLiteral("3 pagamentos, total R$ 1.284,56"));
    // Chosen by the date of the undo: the first was paid on 11/03, so it is here but not among the
    // day's payments.
    QCOMPARE(apoio::linhasDaLista(*janela.lstEstornados),
             QStringList({"11/03/2025 09:00|1|Ana D'Ávila|10/02/2025|R$ 75,00|12/03/2025 "
                          "09:30|Devolvido",
                          "12/03/2025 10:00|2|Bia|10/01/2025|R$ 50,00|12/03/2025 11:00|Engano"}));
    QCOMPARE(janela.lblEstornados->text(), QStringLiteral("2 estornos, total R$ 125,00"));
    // 1.284,56 received less 125,00 undone.
    QCOMPARE(janela.lblLiquido->text(), QStringLiteral("Líquido do período: R$ 1.159,56"));
  }

  // A day already closed never changes: the payment of 11/03 undone on 12/03 still counts on
  // 11/03, and the undo lowers 12/03.
  void estornoContaNoDiaDoEstorno() {
    auto& janela = abrir();
    janela.dtInicio->setDate(QDate(2025, 3, 11));
    janela.dtFim->setDate(QDate(2025, 3, 11));
    // 75,00 plus 10,00. The 75,00 was undone the next day, which does not touch this total.
    QCOMPARE(janela.lblResumo->text(), QStringLiteral("2 pagamentos, total R$ 85,00"));
    QCOMPARE(janela.lstEstornados->rowCount(), 0);
    QCOMPARE(janela.lblLiquido->text(), QStringLiteral("Líquido do período: R$ 85,00"));
    janela.dtFim->setDate(QDate(2025, 3, 13));
    // Three days together: 85,00, 1.284,56 and 20,00 make 1.389,56, less the 125,00 undone on
    // 12/03.
    QCOMPARE(janela.lblLiquido->text(), QStringLiteral("Líquido do período: R$ 1.264,56"));
  }

  void outroPeriodo() {
    auto& janela = abrir();
    janela.dtInicio->setDate(QDate(2025, 3, 11));
    janela.dtFim->setDate(QDate(2025, 3, 13));
    QCOMPARE(janela.lstRecebidos->rowCount(), 6);
    // The payment of 13/03 has client code 7, which is not in the clients table. It must still be
    // listed and counted, with this text in place of the name.
    QCOMPARE(janela.lstRecebidos->item(5, 2)->text(), QStringLiteral("(cliente excluído)"));
    QCOMPARE(janela.lblResumo->text(), QStringLiteral("6 pagamentos, total R$ 1.389,56"));
    // Filled again while shown, the list still spans its width (the name takes what is left).
    QHeaderView* colunas = janela.lstRecebidos->horizontalHeader();
    // Retried for a while, since the columns may settle only after the event loop has run.
    QTRY_COMPARE(colunas->length(), janela.lstRecebidos->viewport()->width());
    // The end is now before the start. The list is emptied and the summary explains why instead of
    // showing a total.
    janela.dtFim->setDate(QDate(2025, 3, 10));
    QCOMPARE(janela.lstRecebidos->rowCount(), 0);
    QVERIFY(janela.lblResumo->text().contains(QStringLiteral("posterior")));
    // The period is valid again but has no payments, so the summary goes back to a total, of zero.
    janela.dtInicio->setDate(QDate(2025, 3, 1));
    QCOMPARE(janela.lblResumo->text(), QStringLiteral("0 pagamentos, total R$ 0,00"));
  }

  void pdfComTotaisEEstornados() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    const QString pdf = arquivo("recebimentos.pdf");
    // The first hook answers the request for a file name with this path. The second, for printing,
    // is left empty because the test does not print.
    ganchos_->dialogosDeImpressao(
        {[&](QWidget*, const QString&, const QString&, const QString&) { return pdf; }, {}});
    auto& janela = abrir();
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    // Only the message saying where the PDF went.
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas().front().icone, ui::Icone::Informacao);
    QCOMPARE(respostas_->perguntas().front().texto,
             QStringLiteral("O PDF foi gravado em \"%1\".").arg(pdf));
    // With spaces and line breaks reduced to one space, a row matches even if a long cell was
    // wrapped in the PDF.
    const QString texto = apoio::textoDoPdf(pdf).simplified();
    for (const QString& parte :
         {QStringLiteral("Recebimentos de 12/03/2025"), QStringLiteral("Ana D'Ávila"),
          QStringLiteral("R$ 1.000,50"), QStringLiteral("3 pagamentos, total R$ 1.284,56"),
          QStringLiteral("Estornos no período:"), QStringLiteral("Estornado em"),
          QStringLiteral("Motivo"), QStringLiteral("12/03/2025 11:00 Engano"),
          QStringLiteral("11/03/2025 09:00 1 Ana D'Ávila 10/02/2025 R$ 75,00 12/03/2025 09:30 "
                         "Devolvido"),
          QStringLiteral("2 estornos, total R$ 125,00"),
          QStringLiteral("Líquido do período: R$ 1.159,56"),
          QStringLiteral("PIX: 1 pagamento, valor R$ 234,06, multa R$ 4,68, juros R$ 0,78"),
          QStringLiteral("Página 1 de 1")})
      QVERIFY2(texto.contains(parte), qPrintable(parte + QStringLiteral(" em: ") + texto));
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    apoio::primeiraPaginaEmPng(pdf, QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/recebimentos"), 80);
  }

  void csvComTodosOsPagamentos() {
    const QString csv = arquivo("recebimentos.csv");
    ganchos_->dialogosDeImpressao(
        {[&](QWidget*, const QString&, const QString&, const QString&) { return csv; }, {}});
    auto& janela = abrir();
    QTest::mouseClick(janela.cmdExportarCsv, Qt::LeftButton);
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas().front().icone, ui::Icone::Informacao);
    QFile f(csv);
    // Opened without text mode, so the \r\n line ends reach the comparison unchanged.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromUtf8(f.readAll());
    // Amounts have a decimal comma but no currency sign or thousands separator, 1000,50 and not R$
    // 1.000,50. The undone payment of 50,00 appears twice: as "Pagamento" with the undo columns
    // empty, and as "Estorno" with them filled in.
    QCOMPARE(conteudo,
             QString::fromUtf8("\xEF\xBB\xBF") +
                 QStringLiteral(
                     "Lançamento;Pago em;Código do Cliente;Cliente;Vencimento;Valor;Estornado "
                     "em;Motivo do Estorno;Multa;Juros;Forma de Pagamento\r\n"
                     "Pagamento;12/03/2025 00:00;1;Ana D'Ávila;10/03/2025;1000,50;;;0,00;0,00;"
                     "Dinheiro\r\n"
                     "Pagamento;12/03/2025 10:00;2;Bia;10/01/2025;50,00;;;0,00;0,00;\r\n"
                     "Pagamento;12/03/2025 23:59;2;Bia;10/02/2025;234,06;;;4,68;0,78;PIX\r\n"
                     "Estorno;11/03/2025 09:00;1;Ana D'Ávila;10/02/2025;75,00;12/03/2025 "
                     "09:30;Devolvido;0,00;0,00;\r\n"
                     "Estorno;12/03/2025 10:00;2;Bia;10/01/2025;50,00;12/03/2025 11:00;Engano;0,00;"
                     "0,00;\r\n"));
    // The day's payments by form, the charges apart from the amounts.
    QCOMPARE(janela.lblPorForma->text(),
             QStringLiteral("Dinheiro: 1 pagamento, valor R$ 1.000,50, multa R$ 0,00, juros R$ "
                            "0,00\nPIX: 1 pagamento, valor R$ 234,06, multa R$ 4,68, juros R$ "
                            "0,78\nSem forma registrada: 1 pagamento, valor R$ 50,00, multa R$ "
                            "0,00, juros R$ 0,00"));
  }
};

ZELMORA_QTEST_MAIN(tst_frmRecebimentos)
#include "tst_frmRecebimentos.moc"
