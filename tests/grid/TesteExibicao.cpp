/*
 * Checks the grid as a view of its navigator's result set: headers, formats, line markers, and a
 * current row that follows the set and moves it in turn. Unlike the editing tests, init hides no
 * column and sets no format, so each test starts from the four plain columns. Most of the
 * difficulty lies in the binding: the set can be reopened with another source, closed, changed by
 * code or destroyed with its navigator, and the grid must not go on showing the old one.
 */
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "GradeDeTeste.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "engine/EngineError.h"
#include "engine/Recordset.h"

// What the grid shows of its navigator's result set, and how it follows the set.
class TesteExibicao : public QObject {
  Q_OBJECT
  std::unique_ptr<GradeDeTeste> g;
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor;

 private slots:
  void init() {
    respondedor = std::make_unique<apoio::RespondedorDeTeste>();
    g = std::make_unique<GradeDeTeste>();
    g->janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(g->janela.get()));
  }
  void cleanup() {
    g.reset();
    respondedor.reset();
  }

  void colunasSeguemOsCamposEmOrdem() {
    QCOMPARE(g->DBGrid1->columnCount(), 4);
    QStringList cabecalhos;
    for (int c = 0; c < 4; ++c)
      cabecalhos << g->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(cabecalhos, (QStringList{"CodCliente", "dtVencimento", "Valor", "Pagou"}));
    // Two open instalments of client 1, then the new-row line.
    QCOMPARE(g->linhas(), 3);
    // The arrow marks the set's current row and the star the new-row line; other lines have no
    // marker.
    QCOMPARE(g->marcador(0), QStringLiteral("▶"));
    QCOMPARE(g->marcador(1), QString());
    QCOMPARE(g->marcador(2), QStringLiteral("*"));
    for (int c = 0; c < 4; ++c) QCOMPARE(g->celula(2, c), QString());
    for (int c = 0; c < 4; ++c) QVERIFY(g->DBGrid1->columnWidth(c) > 0);
    try {
      // Columns count from 0, so 4 is one past the last and must throw instead of giving a column
      // that does not exist.
      g->DBGrid1->Columns(4);
      QFAIL("a column past the last was given");
    } catch (const engine::EngineError& e) {
      QCOMPARE(e.code(), int(engine::EngineError::kNoSuchField));
    }
  }

  void celulas_data() {
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("código") << 0 << 0 << QString() << "1";
    QTest::newRow("data dia primeiro") << 0 << 1 << QString() << "10/12/2024";
    QTest::newRow("valor sem formato") << 1 << 2 << QString() << "33,3333";
    QTest::newRow("valor Currency arredonda só na tela") << 1 << 2 << "Currency"
                                                         << "R$ 33,33";
    QTest::newRow("valor Currency inteiro") << 0 << 2 << "Currency"
                                            << "R$ 100,00";
    QTest::newRow("sim/não") << 0 << 3 << QString() << "Não";
  }
  void celulas() {
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(QString, formato);
    QFETCH(QString, esperado);
    g->DBGrid1->Columns(coluna).setNumberFormat(formato);
    QCOMPARE(g->celula(linha, coluna), esperado);
    QCOMPARE(g->DBGrid1->Columns(coluna).NumberFormat(), formato);
  }

  void ocultasEFormatoSobrevivemAoRefresh() {
    g->DBGrid1->Columns(0).setVisible(false);
    g->DBGrid1->Columns(3).setVisible(false);
    g->DBGrid1->Columns(2).setNumberFormat(QStringLiteral("Currency"));
    // Refresh opens the set again and the grid binds to it anew; what was set on a column must
    // outlast that.
    g->Data2->Refresh();
    QVERIFY(g->DBGrid1->isColumnHidden(0));
    QVERIFY(!g->DBGrid1->isColumnHidden(1));
    QVERIFY(!g->DBGrid1->isColumnHidden(2));
    QVERIFY(g->DBGrid1->isColumnHidden(3));
    QVERIFY(!g->DBGrid1->Columns(0).Visible());
    QCOMPARE(g->celula(1, 2), QStringLiteral("R$ 33,33"));
    // Hiding is not final: the column can still be shown again after the set was reopened.
    g->DBGrid1->Columns(0).setVisible(true);
    QVERIFY(!g->DBGrid1->isColumnHidden(0));
  }

  void religaAoRefreshComOutraFonte() {
    g->DBGrid1->Columns(2).setNumberFormat(QStringLiteral("Currency"));
    // Client 2 has one open instalment, so the grid goes from 3 lines to 2. The source takes
    // effect at the Refresh that follows.
    g->Data2->setRecordSource(
        QStringLiteral("SELECT * FROM tblVencimentos WHERE CodCliente=2 AND Pagou=False;"));
    g->Data2->Refresh();
    QCOMPARE(g->linhas(), 2);
    QCOMPARE(g->celula(0, 1), QStringLiteral("15/12/2024"));
    QCOMPARE(g->celula(0, 2), QStringLiteral("R$ 50,00"));
    QCOMPARE(g->marcador(1), QStringLiteral("*"));
    // The grid hears the new set: a row added by code shows and passes BeforeUpdate.
    g->parcelas().AddNew();
    g->DBGrid1->Columns(2).setValue(engine::Value(7.5));
    g->parcelas().Update();
    QCOMPARE(g->beforeUpdates, 1);
    // The handler gave this row to client 1, yet it shows in client 2's set: the WHERE clause is
    // applied when the set is opened, not when a row is saved.
    QCOMPARE(g->linhas(), 3);
    QCOMPARE(g->celula(1, 2), QStringLiteral("R$ 7,50"));
  }

  void fonteVaziaDeixaAGradeSemLinhas() {
    // The navigator closes its set without reopening: the grid must not read the old one.
    g->Data2->setRecordSource(QString());
    g->Data2->Refresh();
    // repaint draws at once, so the grid has to cope without a set here and not in some later
    // round of events.
    g->DBGrid1->viewport()->repaint();
    QCOMPARE(g->celula(0, 1), QString());
    QCOMPARE(g->DBGrid1->Columns(1).Value(), engine::Value());
    g->Data2->setRecordSource(QString::fromLatin1(GradeDeTeste::kParcelasDoCliente1));
    // Being left without a set must not break the binding; a valid source fills the grid again.
    g->Data2->Refresh();
    QCOMPARE(g->linhas(), 3);
    QCOMPARE(g->celula(0, 1), QStringLiteral("10/12/2024"));
  }

  void gradeSegueOsMovimentosDoConjunto() {
    // Code moves the set and the grid follows; escolherUmaLinhaMoveONavegador checks the other
    // direction.
    g->parcelas().MoveLast();
    QCOMPARE(g->DBGrid1->currentIndex().row(), 1);
    QCOMPARE(g->marcador(1), QStringLiteral("▶"));
    QCOMPARE(g->marcador(0), QString());
    QCOMPARE(g->DBGrid1->Columns(2).Value().toMoney(), engine::Money::fromReais(33.3333));
    g->parcelas().MoveFirst();
    QCOMPARE(g->DBGrid1->currentIndex().row(), 0);
  }

  void escolherUmaLinhaMoveONavegador() {
    // Attached before the click, so that it catches the move. A count of 1 shows that the grid's
    // reaction to the set does not set off a second move.
    QSignalSpy reposition(g->Data2, &ui::Data::Reposition);
    const QRect celula = g->DBGrid1->visualRect(g->DBGrid1->model()->index(1, 1));
    QTest::mouseClick(g->DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
    // The navigator may follow in a later round of events, so the check is repeated until it holds
    // or times out.
    QTRY_COMPARE(g->parcelas().AbsolutePosition(), 1L);
    QCOMPARE(reposition.count(), 1);
    // Value gives the stored form of the date, 2025-01-10, while the cell shows 10/01/2025.
    QCOMPARE(g->DBGrid1->Columns(1).Value().toText(), std::string("2025-01-10"));
    // The new-row line is no row of the set: the navigator stays where it was.
    g->DBGrid1->setCurrentIndex(g->DBGrid1->model()->index(2, 1));
    g->esperarEventos();
    QCOMPARE(g->parcelas().AbsolutePosition(), 1L);
  }

  // Tab goes to the next control and not to the next cell, so the keyboard can get out of the
  // grid.
  void tabPassaAoProximoControle() {
    g->DBGrid1->setFocus();
    QTest::keyClick(g->DBGrid1, Qt::Key_Tab);
    QVERIFY(g->txtOutro->hasFocus());
    // Also from inside a cell being edited.
    QLineEdit* editor = g->digitar(0, 1, QStringLiteral("11/12/2024"));
    QVERIFY(editor);
    // One key does three things here: it takes in the date, moves the focus to the text box and,
    // since the grid is left, writes the row.
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(g->txtOutro->hasFocus());
    // Leaving the grid wrote the changed row.
    QCOMPARE(apoio::textoDe(g->banco, "SELECT dtVencimento FROM tblVencimentos WHERE rowid = 1"),
             std::string("2024-12-11"));
    QCOMPARE(g->beforeUpdates, 1);
  }

  void setasAndamEntreCelulas() {
    g->DBGrid1->setFocus();
    g->DBGrid1->setCurrentIndex(g->DBGrid1->model()->index(0, 1));
    QTest::keyClick(g->DBGrid1, Qt::Key_Right);
    QCOMPARE(g->DBGrid1->currentIndex(), g->DBGrid1->model()->index(0, 2));
    QTest::keyClick(g->DBGrid1, Qt::Key_Down);
    QCOMPARE(g->DBGrid1->currentIndex(), g->DBGrid1->model()->index(1, 2));
    // The current cell changes with the key itself, but the navigator may follow later, hence the
    // wait.
    QTRY_COMPARE(g->parcelas().AbsolutePosition(), 1L);
  }

  void alturaDasLinhasFixa() {
    QCOMPARE(g->DBGrid1->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(g->DBGrid1->rowHeight(0), g->DBGrid1->rowHeight(2));
    // The vertical header holds only a one-character marker, so it must stay narrow.
    QVERIFY(g->DBGrid1->verticalHeader()->width() < 40);
  }

  void colunasAlargamComAsPrimeirasLinhas() {
    // Client 3 has no instalments, so the columns get their first widths with only the new-row
    // line to go by.
    g->Data2->setRecordSource(
        QStringLiteral("SELECT * FROM tblVencimentos WHERE CodCliente=3 AND Pagou=False;"));
    g->Data2->Refresh();
    g->DBGrid1->Columns(2).setNumberFormat(QStringLiteral("Currency"));
    QCOMPARE(g->linhas(), 1);
    g->parcelas().AddNew();
    g->DBGrid1->Columns(2).setValue(engine::Value(1234567.89));
    g->parcelas().Update();
    QCOMPARE(g->celula(0, 2), QStringLiteral("R$ 1.234.567,89"));
    // The column must have grown with the first row, and be wider than the bare text, or the
    // amount would touch the edges or be cut.
    QVERIFY(g->DBGrid1->columnWidth(2) >
            g->DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("R$ 1.234.567,89")));
  }

  void exclusaoPorCodigo_data() {
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("restante");
    QTest::newRow("a primeira") << 0 << "10/01/2025";
    QTest::newRow("a última") << 1 << "10/12/2024";
  }
  void exclusaoPorCodigo() {
    QFETCH(int, posicao);
    QFETCH(QString, restante);
    g->parcelas().setAbsolutePosition(posicao);
    g->parcelas().Delete();
    g->esperarEventos();
    QCOMPARE(g->linhas(), 2);
    QCOMPARE(g->celula(0, 1), restante);
    QCOMPARE(g->marcador(1), QStringLiteral("*"));
    // The set has no current row until the code moves on; the grid leaves that to the code.
    QCOMPARE(g->parcelas().AbsolutePosition(), -1L);
    // An explicit move gives the set a current row again, and only then does the arrow come back.
    g->parcelas().MoveFirst();
    QCOMPARE(g->DBGrid1->currentIndex().row(), 0);
    QCOMPARE(g->marcador(0), QStringLiteral("▶"));
  }

  void navegadorDestruidoAntesDaGrade() {
    // The window owns the navigator, but deleting a child takes it off its parent's list, so it is
    // not destroyed twice. The grid is still bound at this point.
    delete g->Data2;
    // Cleared so that the fixture keeps no dangling pointer; parcelas must not be called after
    // this.
    g->Data2 = nullptr;
    g->DBGrid1->viewport()->repaint();
    // Without a navigator even the new-row line is gone, as there is no set to add to.
    QCOMPARE(g->linhas(), 0);
    QCOMPARE(g->DBGrid1->Columns(1).Value(), engine::Value());
  }
};

ZELMORA_QTEST_MAIN(TesteExibicao)
#include "TesteExibicao.moc"
