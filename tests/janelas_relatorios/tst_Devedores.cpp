/*
 * Checks the debtors report: the list and its totals, sorting, opening payments from a row,
 * cancelling the calculation, and the PDF and CSV files. init fills a new database with four
 * clients whose due dates are counted from a fixed day, then opens it as db_, which the windows
 * use by reference. calcular() reads the instalments into the grid's model and the summary labels,
 * and the export buttons write out what it left there. Many expected sums build on the same
 * starting total of R$ 1.344,50 overdue, so a change to the rows in init means working out those
 * figures again.
 */
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "Bytes.h"
#include "Ferramenta.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "LeitorCsv.h"
#include "Pdf.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "ServidorDeTeste.h"
#include "SqlDoArmazem.h"
#include "TeclasDeAcesso.h"
#include "dados/Caminho.h"
#include "engine/Database.h"
#include "impressao/Saida.h"
#include "janelas/frmDevedores.h"
#include "janelas/frmPagamentos.h"
#include "relogio/Relogio.h"
#include "ui/Rotulo.h"

using namespace std::chrono;

namespace {

// The one source of "today": the replaced clock and haDias both start from it. If they differed,
// the delays and the ranges expected below would no longer hold.
constexpr auto kHoje = 2026y / December / 22d;

// Gives the date that lies that many days before kHoje, as the text the INSERTs use. A negative
// count gives a future date: haDias(-5) is 2026-12-27. The subtraction is made on a count of days
// so that it crosses months correctly: haDias(40) is 2026-11-12.
std::string haDias(int dias) {
  const year_month_day d{sys_days{kHoje} - days{dias}};
  return QDate(int(d.year()), unsigned(d.month()), unsigned(d.day()))
      .toString(QStringLiteral("yyyy-MM-dd"))
      .toStdString();
}

// The displayed texts of one column from top to bottom, in the order the model has at that moment,
// so comparing them also checks the sorting.
QStringList coluna(const QAbstractItemModel& m, int c) {
  QStringList v;
  for (int l = 0; l < m.rowCount(); ++l) v << m.data(m.index(l, c)).toString();
  return v;
}

// Gathers what is awkward for the outputs: a leading "=" that a spreadsheet would run as a
// formula, the separator, quotes and a line break for the CSV, and tags that the PDF must print as
// plain text.
const QString kNomeDificil = QStringLiteral("=Silva; \"Zé\"\nda <b>Feira</b>");

}  // namespace

class TesteDevedores : public QObject {
  Q_OBJECT
  std::unique_ptr<apoio::Ganchos> ganchosDaClasse_;
  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::string banco_;
  // The windows are given this object by reference, so it has to live longer than they do; cleanup
  // closes it before the folder with the database is removed.
  std::unique_ptr<engine::Database> db_;
  std::unique_ptr<apoio::RespondedorDeTeste> respostas_;
  QString arquivoEscolhido_;

 private slots:
  void initTestCase() {
    ganchosDaClasse_ = std::make_unique<apoio::Ganchos>();
    // The time is used too: the PDF must say "Emitido em 22/12/2026 às 10:30".
    ganchosDaClasse_->relogio(local_days{kHoje} + 10h + 30min);
    ganchosDaClasse_->dialogosDeImpressao({[this](QWidget*, const QString&, const QString&,
                                                  const QString&) { return arquivoEscolhido_; },
                                           {}});
  }
  void cleanupTestCase() { ganchosDaClasse_.reset(); }

  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    banco_ = apoio::criarBancoVazio(*pasta_);
    ganchos_->pastaDoPrograma(pasta_->caminho().string());
    // Client 1 owes 100 due today, which already counts as overdue with 0 days, and 50 still to
    // come. Client 2 owes 1234.50 for 40 days and client 3 owes 10 for 200 days. Client 4 has only
    // a future instalment, so that client is no debtor, and the paid 999 must appear nowhere.
    apoio::executarSql(
        banco_,
        apoio::inserirComCodigo(
            banco_, "\"tblClientes\" (\"Código\", \"Nome\", \"Telefone\", \"Cidade\")") +
            " VALUES "
            "(1, 'Ana D''Ávila', '(11) 1111-1111', 'São Paulo'), (2, 'Bruno', '2', 'Natal'), "
            "(3, '" +
            kNomeDificil.toStdString() +
            "', '3', 'Álvares Machado'), (4, 'Em dia', '', '');"
            "INSERT INTO \"tblVencimentos\" VALUES (1, '" +
            haDias(0) + "', 100, FALSE), (1, '" + haDias(-5) + "', 50, FALSE), (2, '" + haDias(40) +
            "', 1234.5, FALSE), (3, '" + haDias(200) +
            "', 10, FALSE), "
            "(4, '" +
            haDias(-3) + "', 70, FALSE), (2, '" + haDias(3) + "', 999, TRUE);");
    db_ = engine::OpenDatabase(banco_);
    respostas_ = std::make_unique<apoio::RespondedorDeTeste>();
    arquivoEscolhido_.clear();
    // This setting is static and outlives a window. It is set again for each test because
    // cancelarNaEsperaNaoAbreAJanela lowers it to zero.
    janelas::frmDevedores::fixarEsperaDoProgresso(500ms);
  }
  void cleanup() {
    respostas_.reset();
    db_.reset();
    ganchos_.reset();
    pasta_.reset();
  }

  void listaOrdenadaPeloValorVencidoETotais() {
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    janela.show();
    const QAbstractItemModel& m = *janela.grdDevedores->model();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Relatório de Devedores"));
    const QStringList repetidas = apoio::teclasDeAcessoRepetidas(janela);
    QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QLatin1Char('\n'))));
    QStringList titulos;
    for (int c = 0; c < m.columnCount(); ++c) titulos << m.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titulos, (QStringList{"Código", "Nome", "Telefone", "Cidade", "Parcelas vencidas",
                                   "Valor vencido", "Dias de atraso", "A vencer"}));
    // Largest overdue amount first: 1234.50, 100 and 10. Client 4 is missing, having nothing
    // overdue.
    QCOMPARE(coluna(m, 0), (QStringList{"2", "1", "3"}));
    QCOMPARE(coluna(m, 5), (QStringList{"R$ 1.234,50", "R$ 100,00", "R$ 10,00"}));
    QCOMPARE(coluna(m, 6), (QStringList{"40", "0", "200"}));
    QCOMPARE(coluna(m, 7), (QStringList{"R$ 0,00", "R$ 50,00", "R$ 0,00"}));
    // The role holds horizontal and vertical flags together, so the mask picks out the one of
    // interest.
    QCOMPARE(m.data(m.index(0, 5), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));
    QCOMPARE(janela.lblDevedores->text(), QStringLiteral("Devedores: 3"));
    // 1234.50 + 100 + 10. The 50 of client 1 that is still to come is kept apart, in the label
    // below.
    QCOMPARE(janela.lblTotalVencido->text(), QStringLiteral("Total vencido: R$ 1.344,50"));
    QCOMPARE(janela.lblTotalAVencer->text(), QStringLiteral("Total a vencer: R$ 50,00"));
    // An instalment due today falls in the first range, 40 days in the second, and 200 days in the
    // last.
    QCOMPARE(janela.lblFaixas[0]->text(), QStringLiteral("0 a 30 dias: R$ 100,00"));
    QCOMPARE(janela.lblFaixas[1]->text(), QStringLiteral("31 a 60 dias: R$ 1.234,50"));
    QCOMPARE(janela.lblFaixas[4]->text(), QStringLiteral("Mais de 180 dias: R$ 10,00"));

    // A header click sorts by it (names as a reader expects, "Á" beside "A"); a second click
    // reverses.
    QHeaderView* cabecalho = janela.grdDevedores->horizontalHeader();
    // Clicks five pixels inside the column's heading. The event goes to the viewport because that
    // is the widget in which a QHeaderView receives the mouse, and the section's position is given
    // in the viewport's coordinates.
    const auto clicar = [&](int c) {
      QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                        QPoint(cabecalho->sectionViewportPosition(c) + 5, 5));
    };
    clicar(3);
    QCOMPARE(coluna(m, 3), (QStringList{"Álvares Machado", "Natal", "São Paulo"}));
    clicar(3);
    QCOMPARE(coluna(m, 3), (QStringList{"São Paulo", "Natal", "Álvares Machado"}));
    clicar(6);  // a number: largest first on the first click
    QCOMPARE(coluna(m, 6), (QStringList{"200", "40", "0"}));
    clicar(6);
    QCOMPARE(coluna(m, 6), (QStringList{"0", "40", "200"}));
  }

  // A due date that is no date (as a hand-made file may hold) is overdue with no days to
  // count: the row says so, and the summary gives its amount apart from the ranges.
  void vencimentoQueNaoEDataApareceComoTal() {
    if (apoio::noServidor()) QSKIP("no servidor o vencimento é sempre uma data");
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    // Hidden while all dates are good, so that its appearing after the next calculation is due to
    // the row inserted in between.
    QVERIFY(janela.lblSemData->isHidden());
    apoio::executarSql(banco_, "INSERT INTO \"tblVencimentos\" VALUES (4, 'ontem', 25, FALSE);");
    QVERIFY(janela.calcular());
    janela.show();
    const QAbstractItemModel& m = *janela.grdDevedores->model();
    // The row is looked up by client code because its place depends on the sorting. indexOf gives
    // -1 when the client is absent, which the next check catches before the index is used.
    const int linha = int(coluna(m, 0).indexOf(QStringLiteral("4")));
    QVERIFY(linha >= 0);
    QCOMPARE(m.data(m.index(linha, 5)).toString(), QStringLiteral("R$ 25,00"));
    QCOMPARE(m.data(m.index(linha, 6)).toString(), QStringLiteral("sem data"));
    QVERIFY(!m.data(m.index(linha, 6), Qt::ToolTipRole).toString().isEmpty());
    // The amount joins the overdue total even without a date: 1344.50 + 25 = 1369.50.
    QCOMPARE(janela.lblTotalVencido->text(), QStringLiteral("Total vencido: R$ 1.369,50"));
    QVERIFY(janela.lblSemData->isVisible());
    QCOMPARE(janela.lblSemData->text(),
             QStringLiteral("Vencido sem data de vencimento válida: R$ 25,00"));
  }

  // An amount that is no amount (a hand-made file may hold "abc", or nothing) is in no sum:
  // the row and the summary say how many there are.
  void valorQueNaoEValorApareceComoTal() {
    const bool servidor = apoio::noServidor();
    // The server's typed column takes no text, so NULL stands in for "abc" and 1.5 for "1,50".
    // Client 4 gets two instalments without an amount, and client 1 gets one that is readable.
    apoio::executarSql(banco_, "INSERT INTO \"tblVencimentos\" VALUES (4, '" + haDias(1) +
                                   "', NULL, FALSE), (4, '" + haDias(2) + "', " +
                                   (servidor ? "NULL" : "'abc'") + ", FALSE), (1, '" + haDias(1) +
                                   "', " + (servidor ? "1.5" : "'1,50'") + ", FALSE);");
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    janela.show();
    const QAbstractItemModel& m = *janela.grdDevedores->model();
    QCOMPARE(coluna(m, 0), (QStringList{"2", "1", "3", "4"}));
    // Client 1 goes from 100 to 101.50, which takes the total from 1344.50 to 1346.00. Client 4,
    // with no usable amount at all, is still listed, at the end.
    QCOMPARE(coluna(m, 5), (QStringList{"R$ 1.234,50", "R$ 101,50", "R$ 10,00", "sem valor"}));
    QCOMPARE(janela.lblTotalVencido->text(), QStringLiteral("Total vencido: R$ 1.346,00"));
    QVERIFY(janela.lblSemValor->isVisible());
    QCOMPARE(janela.lblSemValor->text(),
             QStringLiteral("Parcelas vencidas sem valor válido (fora dos totais): 2"));
    apoio::executarSql(
        banco_, "INSERT INTO \"tblVencimentos\" VALUES (2, '" + haDias(1) + "', NULL, FALSE);");
    QVERIFY(janela.calcular());
    // With good and bad amounts in one client the cell shows the sum and the count of the others.
    // The reference m still serves after the second calcular(), so the window must keep the same
    // model and only refill it.
    QCOMPARE(coluna(m, 5).first(), QStringLiteral("R$ 1.234,50 + 1 sem valor"));
  }

  // The widest amounts the program accepts (a plan of one instalment of R$ 900 billion, three
  // of them overdue), a long code and an international phone: never cut on paper.
  void pdfNuncaCortaNumerosNemTelefones() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    // Three overdue instalments of 900 billion make the 2.7 trillion looked for below, and the
    // fourth, due in ten days, fills the column of what is still to come. The 400 days expected
    // are those of the oldest instalment.
    apoio::executarSql(
        banco_, apoio::inserirComCodigo(
                    banco_, "\"tblClientes\" (\"Código\", \"Nome\", \"Telefone\", \"Cidade\")") +
                    " VALUES (1234567, "
                    "'Maria Aparecida dos Santos Albuquerque Figueiredo Vasconcelos de Orleans e "
                    "Bragança', "
                    "'+55 11 99999-0000', 'São José do Vale do Rio Preto');"
                    "INSERT INTO \"tblVencimentos\" VALUES (1234567, '" +
                    haDias(400) + "', 900000000000, FALSE), (1234567, '" + haDias(300) +
                    "', 900000000000, FALSE), (1234567, '" + haDias(10) +
                    "', 900000000000, FALSE), (1234567, '" + haDias(-10) +
                    "', 900000000000, FALSE);");
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("largos.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    const QString texto = apoio::textoDoPdf(arquivoEscolhido_);
    for (const QString& esperado :
         {QStringLiteral("1234567"), QStringLiteral("+55 11 99999-0000"),
          QStringLiteral("R$ 2.700.000.000.000,00"), QStringLiteral("R$ 900.000.000.000,00"),
          QStringLiteral("400"), QStringLiteral("(11) 1111-1111"), QStringLiteral("Maria"),
          QStringLiteral("Total vencido: R$ 2.700.000.001.344,50")})
      QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral("\n") + texto));
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    apoio::primeiraPaginaEmPng(arquivoEscolhido_,
                               QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/devedores-largos"), 80);
  }

  // Enter or a double click opens the payments on that client; what was paid there is gone
  // from the list when it closes, and the chosen sort stays.
  void linhaAbrePagamentosERecalculaAoFechar() {
    std::vector<std::int64_t> abertos;
    // Takes the place of the payments window: it notes the client and marks all that client's
    // instalments as paid. When it returns, the report goes on as if the user had just closed that
    // window.
    ganchos_->abrirPagamentos([&](QWidget*, std::int64_t codigo) {
      abertos.push_back(codigo);
      apoio::executarSql(banco_,
                         "UPDATE \"tblVencimentos\" SET \"Pagou\" = TRUE WHERE \"CodCliente\" = " +
                             std::to_string(codigo));
    });
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.grdDevedores->sortByColumn(1, Qt::AscendingOrder);
    const QAbstractItemModel& m = *janela.grdDevedores->model();
    QCOMPARE(coluna(m, 0), (QStringList{"3", "1", "2"}));  // "=Silva" sorts first

    janela.grdDevedores->setFocus();
    // Row 1 of the sorted list is client 1, so the code passed on must come from the row as
    // displayed and not from the order in which it was read.
    janela.grdDevedores->setCurrentIndex(m.index(1, 0));
    QTest::keyClick(janela.grdDevedores, Qt::Key_Return);
    QCOMPARE(abertos, (std::vector<std::int64_t>{1}));
    // The key press returns only after the list was calculated again. The ascending order by name
    // is still there: 3 before 2.
    QCOMPARE(coluna(m, 0), (QStringList{"3", "2"}));

    // Measured after the recalculation, since row 1 is now client 2; a rectangle taken earlier
    // would belong to the old list.
    const QRect celula = janela.grdDevedores->visualRect(m.index(1, 1));
    QTest::mouseClick(janela.grdDevedores->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(janela.grdDevedores->viewport(), Qt::LeftButton, {}, celula.center());
    QCOMPARE(abertos, (std::vector<std::int64_t>{1, 2}));
    QCOMPARE(coluna(m, 0), QStringList{"3"});
    QCOMPARE(janela.lblTotalVencido->text(), QStringLiteral("Total vencido: R$ 10,00"));
    QVERIFY(respostas_->perguntas().isEmpty());
  }

  // The real payment window, with the chosen client current.
  void pagamentosAbremNoClienteDaLinha() {
    // An empty function removes the replacement, so the row opens the program's own payments
    // window.
    janelas::frmDevedores::fixarAbrirPagamentos({});
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    janela.show();
    QString codigoMostrado, titulo;
    // The payments window is modal, so the key press below does not return until it closes. The
    // timer has to be started first; it then fires inside the modal event loop, reads the window
    // and closes it.
    QTimer::singleShot(0, this, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* pagamentos = qobject_cast<janelas::frmPagamentos*>(modal)) {
        titulo = pagamentos->windowTitle();
        codigoMostrado = pagamentos->lblCodigo->Caption();
      }
      // Any modal window is closed, even one of another type, since the test would otherwise wait
      // for ever. In that case titulo stays empty and the comparison below fails.
      if (modal) modal->close();
    });
    const QAbstractItemModel& m = *janela.grdDevedores->model();
    janela.grdDevedores->setCurrentIndex(m.index(1, 0));  // Ana, code 1
    QTest::keyClick(janela.grdDevedores, Qt::Key_Enter);
    QCOMPARE(titulo, QStringLiteral("Pagamentos"));
    QCOMPARE(codigoMostrado, QStringLiteral("1"));
  }

  void cancelarNaEsperaNaoAbreAJanela() {
    // With no wait the progress dialog shows at once; this small database would be read long
    // before the usual 500 ms.
    janelas::frmDevedores::fixarEsperaDoProgresso(0ms);
    bool viuODialogo = false;
    QTimer vigia;
    // A zero interval fires whenever the event loop gets a turn, so the dialog is caught and
    // cancelled while the calculation is handling events.
    vigia.setInterval(0);
    connect(&vigia, &QTimer::timeout, this, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
          viuODialogo = true;
          QCOMPARE(d->findChild<QPushButton*>()->text(), QStringLiteral("Cancelar"));
          d->cancel();
        }
    });
    vigia.start();
    janelas::frmDevedores janela(*db_);
    // abrir() calculates before it shows the window. Cancelled, it returns 0, the window never
    // appears and the list stays empty.
    QCOMPARE(janela.abrir(), 0);
    vigia.stop();
    QVERIFY(viuODialogo);
    QVERIFY(!janela.isVisible());
    QCOMPARE(janela.grdDevedores->model()->rowCount(), 0);
  }

  void pdfComTituloColunasTotaisEPaginas() {
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("devedores.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    // Only the message saying where the PDF went.
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas().front().icone, ui::Icone::Informacao);
    QCOMPARE(respostas_->perguntas().front().texto,
             QStringLiteral("O PDF foi gravado em \"%1\".").arg(arquivoEscolhido_));
    const QString texto = apoio::textoDoPdf(arquivoEscolhido_);
    // The line break in the difficult name becomes a space on paper, while its tags and quotes are
    // printed as they are. The words of "Parcelas vencidas" are searched one by one because a
    // narrow heading may break over two lines.
    for (const QString& esperado :
         {QStringLiteral("Relatório de Devedores"),
          QStringLiteral("Emitido em 22/12/2026 às 10:30"), QStringLiteral("Ana D'Ávila"),
          QStringLiteral("Álvares Machado"), QStringLiteral("=Silva; \"Zé\" da <b>Feira</b>"),
          QStringLiteral("R$ 1.234,50"), QStringLiteral("Total vencido: R$ 1.344,50"),
          QStringLiteral("Total a vencer: R$ 50,00"), QStringLiteral("Mais de 180 dias: R$ 10,00"),
          QStringLiteral("Parcelas"), QStringLiteral("vencidas"), QStringLiteral("atraso"),
          QStringLiteral("Página 1 de 1")})
      QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral("\n") + texto));
    // The client whose only open instalment is not yet due must not be printed.
    QVERIFY(!texto.contains(QStringLiteral("Em dia")));
    QDir().mkpath(QStringLiteral(ZELMORA_SAIDA_DE_TESTES));
    apoio::primeiraPaginaEmPng(arquivoEscolhido_,
                               QStringLiteral(ZELMORA_SAIDA_DE_TESTES "/relatorio-devedores"), 80);
  }

  void csvLidoDeVoltaNaOrdemDaLista() {
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    const std::string caminho = pasta_->arquivo("devedores.csv");
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("devedores"));  // ".csv" added
    QTest::mouseClick(janela.cmdExportarCsv, Qt::LeftButton);
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas().front().icone, ui::Icone::Informacao);
    QCOMPARE(respostas_->perguntas().front().texto,
             QStringLiteral("Os devedores foram exportados para \"%1\".")
                 .arg(QString::fromStdString(caminho)));
    const std::string bytes = apoio::bytesDe(caminho);
    // The file starts with the three bytes of the UTF-8 mark. They are checked and then cut off,
    // or they would become part of the first heading when the file is read.
    QVERIFY(bytes.rfind("\xEF\xBB\xBF", 0) == 0);
    const apoio::LinhasCsv linhas = apoio::lerCsv(bytes.substr(3));
    // The headings and three debtors. The line break inside the difficult name must not count as a
    // further row, which holds only if that field is quoted.
    QCOMPARE(linhas.size(), std::size_t(4));
    const std::vector<std::string> cabecalho = {
        "Código",        "Nome",           "Telefone", "Cidade", "Parcelas vencidas",
        "Valor vencido", "Dias de atraso", "A vencer"};
    QVERIFY(linhas[0] == cabecalho);
    // Amounts are written for calculation: a decimal comma, but neither "R$" nor the dot of the
    // thousands that the grid shows.
    QVERIFY((linhas[1] ==
             std::vector<std::string>{"2", "Bruno", "2", "Natal", "1", "1234,50", "40", "0,00"}));
    QVERIFY((linhas[2] == std::vector<std::string>{"1", "Ana D'Ávila", "(11) 1111-1111",
                                                   "São Paulo", "1", "100,00", "0", "50,00"}));
    // An apostrophe goes before the leading "=", so that a spreadsheet takes the name as text. The
    // rest of the name, its line break included, comes back unchanged.
    QCOMPARE(QString::fromStdString(linhas[3][1]), QStringLiteral("'") + kNomeDificil);

    // An existing file: "Não" leaves it as it was.
    apoio::executarSql(banco_, "UPDATE \"tblVencimentos\" SET \"Pagou\" = TRUE");
    // With everything paid the list is now empty, so a file written again would differ from the
    // first one; equal bytes therefore prove that it was not touched.
    QVERIFY(janela.calcular());
    respostas_->responder(ui::Resposta::No);
    QTest::mouseClick(janela.cmdExportarCsv, Qt::LeftButton);
    // The message of the first export plus the question about the existing file; after "Não" no
    // further message follows.
    QCOMPARE(respostas_->perguntas().size(), 2);
    QCOMPARE(apoio::bytesDe(caminho), bytes);
  }

  // A list longer than a page: the count with its thousands dot, and on every page of the PDF
  // the title, the column headings and "Página N de M"; the totals after the last row.
  void listaDeVariasPaginas() {
    // Adds 1234 clients with codes from 101 to 1334, each owing 1 for five days. The condition on
    // the code keeps the second INSERT away from the clients made in init. With the three debtors
    // already there the list has 1237.
    apoio::executarSql(
        banco_,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
        "1234) " +
            apoio::inserirComCodigo(
                banco_, "\"tblClientes\" (\"Código\", \"Nome\", \"Telefone\", \"Cidade\")") +
            " "
            "SELECT 100 + i, 'Cliente ' || i, '', 'Natal' FROM n;"
            "INSERT INTO \"tblVencimentos\" SELECT \"Código\", '" +
            haDias(5) + "', 1, FALSE FROM \"tblClientes\" WHERE \"Código\" > 100;");
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    QCOMPARE(janela.lblDevedores->text(), QStringLiteral("Devedores: 1.237"));
    ZELMORA_EXIGE_FERRAMENTA("pdftotext", "poppler-utils");
    ZELMORA_EXIGE_FERRAMENTA("pdftoppm", "poppler-utils");
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("longo.pdf"));
    QTest::mouseClick(janela.cmdSalvarPdf, Qt::LeftButton);
    const QStringList paginas =
        apoio::textoDoPdf(arquivoEscolhido_).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(paginas.size() > 10, qPrintable(QString::number(paginas.size())));
    for (int i = 0; i < paginas.size(); ++i) {
      const QString numero = QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size());
      QVERIFY2(paginas[i].contains(numero), qPrintable(numero));
      QVERIFY(paginas[i].contains(QStringLiteral("Relatório de Devedores")));
      // The last page may hold the totals alone, so the column headings are not required on it.
      if (i + 1 < paginas.size()) QVERIFY(paginas[i].contains(QStringLiteral("Valor")));
    }
    // The space after the number keeps "Cliente 1 " from matching "Cliente 10". A count of one for
    // the first, a middle and the last client shows that none of these rows was lost or repeated
    // at a page break.
    for (const QString& nome : {QStringLiteral("Cliente 1 "), QStringLiteral("Cliente 617 "),
                                QStringLiteral("Cliente 1234 ")})
      QCOMPARE(paginas.join(QString()).count(nome), 1);
    QVERIFY(paginas.last().contains(QStringLiteral("Devedores: 1.237")));
    // 1344.50 from init plus 1234 instalments of 1.
    QVERIFY(paginas.last().contains(QStringLiteral("Total vencido: R$ 2.578,50")));
  }

  void pastaQueNaoExisteDaMensagemSemArquivo() {
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    // The folder in this path was never created, so the file cannot be opened. The failure must
    // give one message that names the path, and leave no file behind.
    arquivoEscolhido_ = QString::fromStdString(pasta_->arquivo("não há/devedores.csv"));
    QTest::mouseClick(janela.cmdExportarCsv, Qt::LeftButton);
    QCOMPARE(respostas_->perguntas().size(), 1);
    QVERIFY(respostas_->perguntas()[0].texto.contains(arquivoEscolhido_));
    QVERIFY(!QFile::exists(arquivoEscolhido_));
  }
};

ZELMORA_QTEST_MAIN(TesteDevedores)
#include "tst_Devedores.moc"
