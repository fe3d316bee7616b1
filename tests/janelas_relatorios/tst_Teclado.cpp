/*
 * Builds real windows over a small database, sends key events to them and checks focus, visibility
 * and row order. initTestCase() sets what holds for the whole run, the settings directory and a
 * fixed clock. init() then runs before each test, and before each row of a data-driven one, so
 * rows never see each other's changes. Each test owns its window as a local, so a window that
 * borrows *db_ is gone before cleanup() resets db_. Tests that send keys first wait until the
 * window is active, since Qt reports no focus widget without an active window.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "Fixture.h"
#include "Ganchos.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "SqlDoArmazem.h"
#include "dados/Caminho.h"
#include "engine/Database.h"
#include "janelas/frmCarne.h"
#include "janelas/frmDadosDaLoja.h"
#include "janelas/frmDevedores.h"
#include "janelas/frmEstorno.h"
#include "janelas/frmRecebimentos.h"
#include "relogio/Relogio.h"

using namespace std::chrono;

// The report windows and the other windows beside the register, driven from the keyboard: Esc
// closes them, Tab goes from control to control and never stays in a list, the debtors' list
// is sorted from the keyboard and its headings are never clipped.
class TesteTeclado : public QObject {
  Q_OBJECT
  QTemporaryDir config_;
  // Outlives the single tests: made in initTestCase() and dropped in cleanupTestCase(), while
  // ganchos_ is renewed for each test.
  std::unique_ptr<apoio::Ganchos> ganchosDaClasse_;
  std::unique_ptr<apoio::Ganchos> ganchos_;
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::string banco_;
  std::unique_ptr<engine::Database> db_;
  std::unique_ptr<apoio::RespondedorDeTeste> respostas_;

  // Reads one column from top to bottom in the model's present row order, so comparing the result
  // checks the sorting.
  static QStringList coluna(const QAbstractItemModel& m, int c) {
    QStringList v;
    for (int l = 0; l < m.rowCount(); ++l) v << m.data(m.index(l, c)).toString();
    return v;
  }

 private slots:
  void initTestCase() {
    ganchosDaClasse_ = std::make_unique<apoio::Ganchos>();
    // Must come before any window is built: on Linux, Qt looks for user settings under this
    // directory.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    // With this clock the two unpaid instalments from init() are 21 and 51 days late, whatever day
    // the tests run.
    ganchosDaClasse_->relogio(local_days{2026y / December / 22d} + 10h);
  }
  void cleanupTestCase() { ganchosDaClasse_.reset(); }
  void init() {
    ganchos_ = std::make_unique<apoio::Ganchos>();
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    banco_ = apoio::criarBancoVazio(*pasta_);
    ganchos_->pastaDoPrograma(pasta_->caminho().string());
    // Ana owes 10 and Bia 99, so order by amount and order by name differ. Ana's paid instalment
    // and its payment give the estorno list a row.
    apoio::executarSql(banco_,
                       apoio::inserirComCodigo(banco_, "\"tblClientes\" (\"Código\", \"Nome\")") +
                           " VALUES (1, 'Ana'), (2, 'Bia');"
                           "INSERT INTO \"tblVencimentos\" VALUES (1, '2026-12-01', 10, FALSE), "
                           "(2, '2026-11-01', 99, FALSE), (1, '2026-10-01', 5, TRUE);"
                           "INSERT INTO \"tblPagamentos\" (\"CodCliente\", \"dtVencimento\", "
                           "\"Valor\", \"PagoEm\") "
                           "VALUES (1, '2026-10-01', 5, '2026-10-01 10:00:00');");
    db_ = engine::OpenDatabase(banco_);
    respostas_ = std::make_unique<apoio::RespondedorDeTeste>();
  }
  void cleanup() {
    respostas_.reset();
    // The database goes before the folder that holds its file.
    db_.reset();
    ganchos_.reset();
    pasta_.reset();
  }

  void escFechaAJanela_data() {
    QTest::addColumn<QString>("janela");
    // Each text is the row's name, the key that picks the window and the title expected of it.
    for (const char* j : {"Relatório de Devedores", "Carnê de Pagamento", "Dados da Loja",
                          "Estorno de Pagamento", "Recebimentos"})
      QTest::newRow(j) << QString::fromUtf8(j);
  }
  void escFechaAJanela() {
    QFETCH(QString, janela);
    std::unique_ptr<QWidget> w;
    if (janela == QStringLiteral("Relatório de Devedores")) {
      auto d = std::make_unique<janelas::frmDevedores>(*db_);
      QVERIFY(d->calcular());
      w = std::move(d);
    } else if (janela == QStringLiteral("Carnê de Pagamento")) {
      w = std::make_unique<janelas::frmCarne>();
    } else if (janela == QStringLiteral("Dados da Loja")) {
      w = std::make_unique<janelas::frmDadosDaLoja>();
    } else if (janela == QStringLiteral("Estorno de Pagamento")) {
      w = std::make_unique<janelas::frmEstorno>();
    } else {
      w = std::make_unique<janelas::frmRecebimentos>(*db_);
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(w->windowTitle(), janela);
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    // The key goes to the focused control, not to the window, so a control that kept Esc for
    // itself would fail the test.
    QTest::keyClick(foco, Qt::Key_Escape);
    // Retries while events are processed, so a close that comes a little later still passes.
    QTRY_VERIFY(!w->isVisible());
    QVERIFY(respostas_->perguntas().isEmpty());
  }

  // Tab leaves the list for the next control; the arrows move in it.
  void tabSaiDaLista_data() {
    QTest::addColumn<QString>("janela");
    QTest::newRow("devedores") << "devedores";
    QTest::newRow("estorno") << "estorno";
  }
  void tabSaiDaLista() {
    QFETCH(QString, janela);
    std::unique_ptr<QWidget> w;
    // Stays null for the estorno window, whose list is taken only after the window is shown.
    QAbstractItemView* lista = nullptr;
    if (janela == QStringLiteral("devedores")) {
      auto d = std::make_unique<janelas::frmDevedores>(*db_);
      QVERIFY(d->calcular());
      lista = d->grdDevedores;
      w = std::move(d);
    } else {
      auto e = std::make_unique<janelas::frmEstorno>();
      w = std::move(e);
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    if (!lista) {
      // The cast holds because only the estorno branch leaves lista null.
      auto* e = static_cast<janelas::frmEstorno*>(w.get());
      lista = e->lstPagamentos;
      QVERIFY(lista->model()->rowCount() > 0);
    }
    lista->setFocus();
    lista->setCurrentIndex(lista->model()->index(0, 0));
    // Down needs a second row: the debtors' list has Bia and Ana, while init() inserts a single
    // payment.
    if (lista->model()->rowCount() > 1) {
      QTest::keyClick(lista, Qt::Key_Down);
      QCOMPARE(lista->currentIndex().row(), 1);
    }
    QTest::keyClick(lista, Qt::Key_Tab);
    // By default a Qt table view uses Tab to step between cells, which would leave the focus here.
    QVERIFY(QApplication::focusWidget() != lista);
  }

  // "Ordenar por" sorts the list as a header click does, and follows a header click.
  void ordenarPeloTeclado() {
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    const QAbstractItemModel& m = *janela.grdDevedores->model();
    // By amount, largest first: Bia's 99 comes before Ana's 10.
    QCOMPARE(coluna(m, 1), (QStringList{"Bia", "Ana"}));
    QCOMPARE(janela.cboOrdem->currentText(), QStringLiteral("Valor vencido, maior primeiro"));
    janela.cboOrdem->setFocus();
    const int nome = janela.cboOrdem->findText(QStringLiteral("Nome, de A a Z"));
    // findText() gives -1 for a missing entry, and the loop below would then press Up at index 0
    // forever.
    QVERIFY(nome >= 0);
    // Down from the current entry to "Nome, de A a Z", as the arrows step through the list.
    while (janela.cboOrdem->currentIndex() != nome)
      QTest::keyClick(janela.cboOrdem,
                      janela.cboOrdem->currentIndex() > nome ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(coluna(m, 1), (QStringList{"Ana", "Bia"}));
    QCOMPARE(janela.grdDevedores->horizontalHeader()->sortIndicatorSection(), 1);
    // Sorts through the view, without touching the combo box, whose text must already have
    // followed on the next line.
    janela.grdDevedores->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(janela.cboOrdem->currentText(), QStringLiteral("Código, maior primeiro"));
  }

  // Each heading has room for its text and the sort indicator beside it.
  void titulosDasColunasCabemComOIndicador() {
    janelas::frmDevedores janela(*db_);
    QVERIFY(janela.calcular());
    janela.show();
    QHeaderView* cabecalho = janela.grdDevedores->horizontalHeader();
    for (int c = 0; c < cabecalho->count(); ++c) {
      // The indicator moves to each column in turn, so every heading is measured while it carries
      // the indicator.
      cabecalho->setSortIndicator(c, Qt::AscendingOrder);
      QVERIFY2(cabecalho->sectionSize(c) >= cabecalho->sectionSizeHint(c),
               qPrintable(janela.grdDevedores->model()->headerData(c, Qt::Horizontal).toString()));
    }
  }
};

ZELMORA_QTEST_MAIN(TesteTeclado)
#include "tst_Teclado.moc"
