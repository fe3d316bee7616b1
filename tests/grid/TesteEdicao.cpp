/*
 * Types rows into the grid, or sets them by code, and leaves them in different ways, then compares
 * the database, the shown cells, the set's edit mode and the number of BeforeUpdate calls. Each
 * test, and each data row of one, starts from a new fixture made in init, with an automatic
 * responder standing in for the user at message boxes. Two stages run through the tests: a cell's
 * text is first taken into the pending row, then the row is written. Either stage can refuse, and
 * what was typed must then survive until it is corrected or dropped.
 */
#include <QTest>
#include <memory>

#include "GradeDeTeste.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "engine/EngineError.h"
#include "engine/Recordset.h"

namespace {

// The seed rows as noArquivo prints them, with four decimals and the paid flag as 0 or 1. A new
// row gets the highest rowid, so tests expect it as a suffix, such as ";1|2025-03-15|8.0000|0".
const std::string kArquivoInicial =
    "1|2024-12-10|100.0000|0;2|2024-12-15|50.0000|0;1|2025-01-10|33.3333|0;1|2024-11-10|10.0000|1";

// The ways to leave a typed row. Each must write the row once, whether it starts with the cell's
// editor still open or with the cell already taken in.
enum class Saida {
  EnterNaUltimaCelula,
  EnterNaLinha,
  SetaParaCima,
  CliqueEmOutraLinha,
  FocoEmOutroControle,
  MovimentoPorCodigo,
  JanelaFechada
};

}  // namespace

// QTest keeps data columns in QVariant, so addColumn and QFETCH need these types declared. The
// macro has to stand at global scope, which is why the unnamed namespace is closed first.
Q_DECLARE_METATYPE(Saida)
Q_DECLARE_METATYPE(engine::Value)
Q_DECLARE_METATYPE(ui::Resposta)
Q_DECLARE_METATYPE(std::string)

// Rows typed by the user and rows set by code: what reaches the file, and through BeforeUpdate.
class TesteEdicao : public QObject {
  Q_OBJECT
  std::unique_ptr<GradeDeTeste> g;
  // Answers the message boxes and records them. The answer is given through responder before the
  // step that asks, and perguntas then holds the text, buttons and icon of each question.
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor;

  // Due date, Enter, amount: the grid is then on the amount of the new row, not yet saved.
  void digitarLinhaNova(const QString& vencimento, const QString& valor) {
    QLineEdit* editor = g->digitar(2, 1, vencimento);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);  // the delegate commits on the next round
    g->esperarEventos();
    // Enter on the due date moves one cell to the right, from (2, 1) to (2, 2), and does not write
    // the row.
    QCOMPARE(g->DBGrid1->currentIndex(), g->DBGrid1->model()->index(2, 2));
    editor = g->digitar(2, 2, valor);
    QVERIFY(editor);
  }

 private slots:
  void init() {
    // Made before the grid and released after it, so the responder is in place for the whole life
    // of the window.
    respondedor = std::make_unique<apoio::RespondedorDeTeste>();
    g = std::make_unique<GradeDeTeste>();
    // Client code and paid flag are the BeforeUpdate handler's, as in the instalment window.
    g->DBGrid1->Columns(0).setVisible(false);
    // With the paid flag hidden, the amount in column 2 is the last visible cell of a row. The
    // tests that write a row with Enter from the amount rely on this.
    g->DBGrid1->Columns(3).setVisible(false);
    // Affects only what is shown: 33.3333 appears as "R$ 33,33" while the file keeps its four
    // decimals.
    g->DBGrid1->Columns(2).setNumberFormat(QStringLiteral("Currency"));
    g->janela->show();
    g->janela->activateWindow();
    // focusWidget gives the cell's editor only while the window is active, so no test may type
    // before this.
    QVERIFY(QTest::qWaitForWindowActive(g->janela.get()));
  }
  void cleanup() {
    g.reset();
    respondedor.reset();
  }

  // Pairs each way of leaving the row with another way of writing an amount: a decimal comma, a
  // dot for thousands, a leading R$, or no decimals at all. "1.234,56" must reach the file as
  // 1234.5600, not as 1.2346.
  void linhaDigitadaPassaPeloBeforeUpdate_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<Saida>("saida");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("Enter na última célula") << "33,33" << Saida::EnterNaUltimaCelula << "R$ 33,33"
                                            << "33.3300";
    QTest::newRow("milhar, Enter na linha") << "1.234,56" << Saida::EnterNaLinha << "R$ 1.234,56"
                                            << "1234.5600";
    QTest::newRow("com R$, seta para cima") << "R$ 10,00" << Saida::SetaParaCima << "R$ 10,00"
                                            << "10.0000";
    QTest::newRow("clique em outra linha") << "2" << Saida::CliqueEmOutraLinha << "R$ 2,00"
                                           << "2.0000";
    QTest::newRow("foco em outro controle") << "0,5" << Saida::FocoEmOutroControle << "R$ 0,50"
                                            << "0.5000";
    QTest::newRow("navegador movido por código") << "3,00" << Saida::MovimentoPorCodigo << "R$ 3,00"
                                                 << "3.0000";
    QTest::newRow("janela fechada") << "4" << Saida::JanelaFechada << "R$ 4,00"
                                    << "4.0000";
  }
  void linhaDigitadaPassaPeloBeforeUpdate() {
    QFETCH(QString, valor);
    QFETCH(Saida, saida);
    QFETCH(QString, mostrado);
    QFETCH(QString, gravado);
    digitarLinhaNova(QStringLiteral("15/03/2025"), valor);
    // The amount's editor is still open here, so every way out starts with text that has not yet
    // been taken into the row.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    switch (saida) {
      case Saida::EnterNaUltimaCelula:
        // No further key is needed: on the last visible cell, Enter takes in the text and also
        // leaves the row, which writes it.
        QTest::keyClick(editor, Qt::Key_Return);
        break;
      case Saida::EnterNaLinha:
      case Saida::SetaParaCima:
        g->DBGrid1->setFocus();  // the cell is committed, the row still pending
        g->esperarEventos();
        // Moving the focus from the editor to its own grid does not count as leaving the row, so
        // the handler has not run and the pencil still marks the line.
        QCOMPARE(g->beforeUpdates, 0);
        QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::AddNew);
        QCOMPARE(g->marcador(2), QStringLiteral("✎"));
        QCOMPARE(g->celula(2, 2), mostrado);
        // No cell is open now, so the key goes to the grid itself and acts on the whole row.
        QTest::keyClick(g->DBGrid1, saida == Saida::EnterNaLinha ? Qt::Key_Return : Qt::Key_Up);
        break;
      case Saida::CliqueEmOutraLinha:
        // Mouse events of an item view go to its viewport. The click aims at column 1 because
        // column 0 is hidden and has no area to hit.
        QTest::mouseClick(g->DBGrid1->viewport(), Qt::LeftButton, {},
                          g->DBGrid1->visualRect(g->DBGrid1->model()->index(0, 1)).center());
        break;
      case Saida::FocoEmOutroControle:
        // Here the focus leaves the grid altogether, so the open cell and then the row have to be
        // saved.
        g->txtOutro->setFocus();
        break;
      case Saida::MovimentoPorCodigo:
        g->DBGrid1->setFocus();
        g->parcelas().MoveLast();  // the typed row is written first, and is the last
        // Positions count from 0: the two instalments are 0 and 1, and the typed row is 2.
        QCOMPARE(g->parcelas().AbsolutePosition(), 2L);
        break;
      case Saida::JanelaFechada:
        // Closing has to take in the open cell before it writes the row; otherwise the amount
        // would be missing from the file.
        g->janela->close();
        break;
    }
    // Part of the work waits for the event loop, so the results are read only after some rounds.
    g->esperarEventos();
    // Exactly one call: leaving a cell and leaving its row can both come from one action, and the
    // row must not go through the handler twice.
    QCOMPARE(g->beforeUpdates, 1);
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::None);
    // The 1 at the front and the 0 at the end were never typed; they come from the BeforeUpdate
    // handler. For "33,33" the added part is ";1|2025-03-15|33.3300|0".
    QCOMPARE(QString::fromStdString(g->noArquivo()), QString::fromStdString(kArquivoInicial) +
                                                         QStringLiteral(";1|2025-03-15|") +
                                                         gravado + QStringLiteral("|0"));
    QCOMPARE(g->linhas(), 4);
    QCOMPARE(g->celula(2, 1), QStringLiteral("15/03/2025"));
    QCOMPARE(g->celula(2, 2), mostrado);
    QVERIFY(respondedor->perguntas().isEmpty());
    QCOMPARE(g->marcador(3), QStringLiteral("*"));
  }

  // The same day given as a date and as text. The text is read day first, so "10/02/2025" must be
  // stored as 2025-02-10 and not as the second of October.
  void linhaDeCodigoPassaPeloBeforeUpdate_data() {
    QTest::addColumn<engine::Value>("vencimento");
    QTest::newRow("data") << engine::Value(engine::Day{std::chrono::year{2025} / 2 / 10});
    QTest::newRow("texto lido pelo tipo do campo") << engine::Value("10/02/2025");
  }
  void linhaDeCodigoPassaPeloBeforeUpdate() {
    QFETCH(engine::Value, vencimento);
    // Starts the row on the set, not on the grid; the column values set next go into this pending
    // row.
    g->parcelas().AddNew();
    g->DBGrid1->Columns(1).setValue(vencimento);
    // 100 / 3 has no exact decimal form: the file is compared at four decimals, 33.3333, and the
    // cell at two, 33,33.
    g->DBGrid1->Columns(2).setValue(engine::Value(100.0 / 3));
    QCOMPARE(g->celula(2, 2), QStringLiteral("R$ 33,33"));  // the pending row, on the last line
    // Code calls Update on the set directly, and the grid's BeforeUpdate still runs and fills in
    // client and paid flag.
    g->parcelas().Update();
    QCOMPARE(g->beforeUpdates, 1);
    QCOMPARE(g->noArquivo(), kArquivoInicial + ";1|2025-02-10|33.3333|0");
    QCOMPARE(g->linhas(), 4);
    QCOMPARE(g->celula(2, 1), QStringLiteral("10/02/2025"));
    QCOMPARE(g->celula(2, 2), QStringLiteral("R$ 33,33"));
    QCOMPARE(g->parcelas().AbsolutePosition(), 0L);
  }

  void textoRecusadoPeloCampoNaoMudaALinha() {
    g->parcelas().AddNew();
    try {
      // February has no day 31, so the conversion to the field's type throws to the calling code;
      // no message box is involved.
      g->DBGrid1->Columns(1).setValue(engine::Value("31/02/2025"));
      QFAIL("an impossible date was taken");
    } catch (const engine::EngineError& e) {
      QCOMPARE(e.code(), int(engine::EngineError::kBadValue));
      QVERIFY(QString::fromUtf8(e.what()).startsWith(
          QStringLiteral("Valor inválido para o campo dtVencimento: \"31/02/2025\".")));
    }
    // A refused value does not cancel the AddNew. The field stays null, and the code can set
    // another value or give the row up.
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::AddNew);
    QVERIFY(g->DBGrid1->Columns(1).Value().isNull());
  }

  // Checks a refusal by the handler on both paths: code gets an exception from Update, while a
  // user keeps the row on its line with nothing lost.
  void beforeUpdateRecusadoDeixaALinhaPendente() {
    g->recusar = true;
    g->parcelas().AddNew();
    g->DBGrid1->Columns(2).setValue(engine::Value(5));
    try {
      // The handler's cancel flag has to come out as an error here, since the calling code would
      // otherwise take the row as saved.
      g->parcelas().Update();
      QFAIL("a refused row was written");
    } catch (const engine::EngineError& e) {
      QCOMPARE(e.code(), grid::DBGrid::kLinhaRecusada);
    }
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::AddNew);
    // The row set by code has to go first, because the typed row below starts its own AddNew on
    // the same line.
    g->parcelas().CancelUpdate();

    // Typed: the row stays on its line, pending, until accepted or dropped with Escape.
    digitarLinhaNova(QStringLiteral("15/03/2025"), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    g->esperarEventos();
    // One refusal came from the code's Update and one from this Enter.
    QCOMPARE(g->beforeUpdates, 2);
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::AddNew);
    QCOMPARE(g->DBGrid1->currentIndex().row(), 2);
    QCOMPARE(g->marcador(2), QStringLiteral("✎"));
    // Enter already closed the cell, so Escape reaches the grid and drops the whole row, not just
    // one cell's text.
    QTest::keyClick(g->DBGrid1, Qt::Key_Escape);
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::None);
    QCOMPARE(g->celula(2, 1), QString());
    QCOMPARE(g->marcador(2), QStringLiteral("*"));
    // Two refusals and two dropped rows later, the file is as it was seeded.
    QCOMPARE(g->noArquivo(), kArquivoInicial);
    QCOMPARE(g->linhas(), 3);
  }

  // Covers both fields, on the new-row line (2) and on saved rows (0 and 1). The message names the
  // field, quotes the text and ends with a hint that fits the field's type.
  void valorInvalidoRecusado_data() {
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("valor com letras, linha nova")
        << 2 << 2 << "abc"
        << "Valor inválido para o campo Valor: \"abc\". Digite um valor em reais, como 1.234,56.";
    QTest::newRow("dia que o mês não tem, linha nova")
        << 2 << 1 << "31/02/2025"
        << "Valor inválido para o campo dtVencimento: \"31/02/2025\". Digite uma data no formato "
           "dd/mm/aaaa.";
    // Two decimal commas: the text must be refused as a whole, not read as far as 12,3.
    QTest::newRow("valor malformado, linha gravada")
        << 0 << 2 << "12,3,4"
        << "Valor inválido para o campo Valor: \"12,3,4\". Digite um valor em reais, como "
           "1.234,56.";
    // Of the 200 characters typed, the message quotes the first 60 and an ellipsis, so a long
    // paste cannot swell the box.
    QTest::newRow("texto longo colado, só o começo na mensagem")
        << 2 << 2 << QString(200, QLatin1Char('x'))
        << "Valor inválido para o campo Valor: \"" + QString(60, QLatin1Char('x')) +
               "…\". Digite um valor em reais, como 1.234,56.";
    // This would be a valid date if read month first. It must be refused, with no silent swap of
    // day and month.
    QTest::newRow("mês treze, linha gravada")
        << 1 << 1 << "10/13/2024"
        << "Valor inválido para o campo dtVencimento: \"10/13/2024\". Digite uma data no formato "
           "dd/mm/aaaa.";
  }
  void valorInvalidoRecusado() {
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    // What the cell showed before typing, which is empty on the new-row line; it must show this
    // again after the refusal.
    const QString antes = g->celula(linha, coluna);
    QLineEdit* editor = g->digitar(linha, coluna, texto);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    g->esperarEventos();
    // One Enter gives one message, with OK as its only button since there is nothing to choose.
    QCOMPARE(respondedor->perguntas().size(), 1);
    QCOMPARE(respondedor->perguntas()[0].texto, mensagem);
    QCOMPARE(respondedor->perguntas()[0].botoes, ui::Botoes::OK);
    QCOMPARE(g->beforeUpdates, 0);
    QCOMPARE(g->noArquivo(), kArquivoInicial);
    QCOMPARE(g->celula(linha, coluna), antes);
    // Even on the new-row line no AddNew is left behind, because the refused text was the first
    // thing typed there.
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::None);
    // The refused text is back in its cell, to be corrected; Escape gives it up.
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    // The editor holds the text as typed, even the full 200 characters that the message cut short.
    QCOMPARE(editor->text(), texto);
    QCOMPARE(g->DBGrid1->currentIndex(), g->DBGrid1->model()->index(linha, coluna));
    QTest::keyClick(editor, Qt::Key_Escape);
    g->esperarEventos();
    QVERIFY(g->DBGrid1->hasFocus());
    QCOMPARE(g->celula(linha, coluna), antes);
    // Still the one message from before: Escape closes the editor without trying the refused text
    // again.
    QCOMPARE(respondedor->perguntas().size(), 1);
    QCOMPARE(g->noArquivo(), kArquivoInicial);
  }

  void linhaSoEGravadaDepoisDeCorrigida() {
    // The due date is valid and starts the row; only the amount is bad. So the row is already
    // pending when the refusal comes, unlike in valorInvalidoRecusado.
    digitarLinhaNova(QStringLiteral("15/03/2025"), QStringLiteral("dez reais"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    g->esperarEventos();
    QCOMPARE(respondedor->perguntas().size(), 1);
    // Leaving the row while the value is refused writes nothing.
    g->txtOutro->setFocus();
    g->esperarEventos();
    QCOMPARE(g->noArquivo(), kArquivoInicial);
    QCOMPARE(g->beforeUpdates, 0);
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::AddNew);

    // Only the amount is typed again. The due date accepted earlier must still be in the pending
    // row and reach the file with it.
    QLineEdit* editor = g->digitar(2, 2, QStringLiteral("10,00"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    g->esperarEventos();
    // The first call of the handler: while the amount stood refused, the row never got as far as
    // BeforeUpdate.
    QCOMPARE(g->beforeUpdates, 1);
    QCOMPARE(g->noArquivo(), kArquivoInicial + ";1|2025-03-15|10.0000|0");
  }

  void editarUmaLinhaGravada() {
    // An editor opened on a rounded amount and left as it was writes nothing back.
    QLineEdit* editor = g->digitar(1, 2, QStringLiteral("R$ 33,33"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    g->esperarEventos();
    QCOMPARE(g->beforeUpdates, 0);
    // The cell shows 33.3333 as "R$ 33,33". Writing that text back would turn the stored amount
    // into 33.3300, so text equal to what was shown must not count as an edit.
    QCOMPARE(g->noArquivo(), kArquivoInicial);

    editor = g->digitar(0, 2, QStringLiteral("50,00"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    g->esperarEventos();
    // The handler runs for a changed row as well as for a new one. It sets client 1 and unpaid,
    // which this row already has, so only the amount differs in the file.
    QCOMPARE(g->beforeUpdates, 1);
    QCOMPARE(g->noArquivo(),
             "1|2024-12-10|50.0000|0;2|2024-12-15|50.0000|0;1|2025-01-10|"
             "33.3333|0;1|2024-11-10|10.0000|1");
    QCOMPARE(g->celula(0, 2), QStringLiteral("R$ 50,00"));
    QCOMPARE(g->linhas(), 3);
  }

  // "Sim" removes rowid 1 and leaves one instalment plus the new-row line, 2 lines in all. "Não"
  // keeps the file and its 3 lines.
  void exclusao_data() {
    QTest::addColumn<ui::Resposta>("resposta");
    QTest::addColumn<std::string>("arquivo");
    QTest::addColumn<int>("linhas");
    QTest::newRow("Sim") << ui::Resposta::Yes
                         << std::string(
                                "2|2024-12-15|50.0000|0;1|2025-01-10|33.3333|0;"
                                "1|2024-11-10|10.0000|1")
                         << 2;
    QTest::newRow("Não") << ui::Resposta::No << kArquivoInicial << 3;
  }
  void exclusao() {
    QFETCH(ui::Resposta, resposta);
    QFETCH(std::string, arquivo);
    QFETCH(int, linhas);
    g->DBGrid1->setFocus();
    g->DBGrid1->setCurrentIndex(g->DBGrid1->model()->index(0, 1));
    g->esperarEventos();
    // The answer has to be set before the key, because the question is asked and answered inside
    // keyClick.
    respondedor->responder(resposta);
    QTest::keyClick(g->DBGrid1, Qt::Key_Delete);
    QCOMPARE(respondedor->perguntas().size(), 1);
    QCOMPARE(respondedor->perguntas()[0].texto,
             QStringLiteral("Confirma a exclusão desta parcela?"));
    QCOMPARE(respondedor->perguntas()[0].botoes, ui::Botoes::YesNo);
    QCOMPARE(respondedor->perguntas()[0].icone, ui::Icone::Pergunta);
    // Read with no event rounds in between: the deletion is complete when the key press returns.
    QCOMPARE(g->noArquivo(), arquivo);
    QCOMPARE(g->linhas(), linhas);
    // The navigator stands on the row now shown first.
    QCOMPARE(g->parcelas().AbsolutePosition(), 0L);
    QCOMPARE(g->DBGrid1->currentIndex().row(), 0);
    // Grid and set must agree on the due date of the first row: 2025-01-10 after "Sim", 2024-12-10
    // after "Não".
    QCOMPARE(g->DBGrid1->Columns(1).Value(), g->parcelas().peekRow(0)[1]);
  }

  void excluirNaLinhaNovaNaoPergunta() {
    g->DBGrid1->setFocus();
    g->DBGrid1->setCurrentIndex(g->DBGrid1->model()->index(2, 1));
    g->esperarEventos();
    QTest::keyClick(g->DBGrid1, Qt::Key_Delete);
    QVERIFY(respondedor->perguntas().isEmpty());
    QCOMPARE(g->noArquivo(), kArquivoInicial);
  }

  void digitarSobreUmaCelulaComecaAEdicao() {
    g->DBGrid1->setFocus();
    g->DBGrid1->setCurrentIndex(g->DBGrid1->model()->index(0, 2));
    g->esperarEventos();
    // The first key opens the cell's editor and replaces what it showed.
    QTest::keyClicks(g->DBGrid1, QStringLiteral("7"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    // These keys go to the editor that the first one opened. The "7" must not be left selected
    // there, or the next key would replace it and give "5,5".
    QTest::keyClicks(editor, QStringLiteral("5,5"));
    QCOMPARE(editor->text(), QStringLiteral("75,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    g->esperarEventos();
    QCOMPARE(g->noArquivo(),
             "1|2024-12-10|75.5000|0;2|2024-12-15|50.0000|0;1|2025-01-10|"
             "33.3333|0;1|2024-11-10|10.0000|1");
  }

  void erroDoArquivoMantemAGradeComoOArquivo_data() {
    QTest::addColumn<QString>("gatilho");
    QTest::addColumn<int>("linha");
    QTest::newRow("ao incluir") << "INSERT" << 2;
    QTest::newRow("ao alterar") << "UPDATE" << 0;
    QTest::newRow("ao excluir") << "DELETE" << 0;
  }
  void erroDoArquivoMantemAGradeComoOArquivo() {
    QFETCH(QString, gatilho);
    QFETCH(int, linha);
    // RAISE(ABORT) makes the statement fail with "disco cheio" as its error text and undoes what
    // it did, so the refusal comes from the database and not from the grid's own checks.
    apoio::executarSql(g->banco, "CREATE TRIGGER falha BEFORE " + gatilho.toStdString() +
                                     " ON tblVencimentos BEGIN SELECT RAISE(ABORT, 'disco "
                                     "cheio'); END;");
    if (gatilho == QLatin1String("DELETE")) {
      g->DBGrid1->setFocus();
      g->DBGrid1->setCurrentIndex(g->DBGrid1->model()->index(linha, 1));
      respondedor->responder(ui::Resposta::Yes);
      QTest::keyClick(g->DBGrid1, Qt::Key_Delete);
    } else {
      QLineEdit* editor = g->digitar(linha, 2, QStringLiteral("12,00"));
      QVERIFY(editor);
      QTest::keyClick(editor, Qt::Key_Return);
    }
    g->esperarEventos();
    // A deletion asks for confirmation first and then reports the failure, so it gives two
    // messages; the other cases give only the error.
    QCOMPARE(respondedor->perguntas().size(), gatilho == QLatin1String("DELETE") ? 2 : 1);
    QCOMPARE(respondedor->perguntas().last().icone, ui::Icone::Erro);
    QVERIFY(respondedor->perguntas().last().texto.contains(QStringLiteral("disco cheio")));
    QCOMPARE(g->noArquivo(), kArquivoInicial);
    QCOMPARE(g->linhas(), 3);
    QCOMPARE(g->celula(1, 1), QStringLiteral("10/01/2025"));
    if (gatilho == QLatin1String("DELETE")) return;

    // What was typed is still there, pending; once the store takes it, Enter writes it.
    QCOMPARE(g->celula(linha, 2), QStringLiteral("R$ 12,00"));
    QVERIFY(g->parcelas().editMode() != engine::Recordset::EditMode::None);
    apoio::executarSql(g->banco, "DROP TRIGGER falha;");
    // The amount is not typed again. The grid has the focus with no cell open, so Enter tries the
    // whole pending row once more.
    QTest::keyClick(g->DBGrid1, Qt::Key_Return);
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::None);
    QCOMPARE(g->celula(linha, 2), QStringLiteral("R$ 12,00"));
    // One row with 12 in both cases, inserted or changed: the failed attempt left nothing behind
    // that would make a second.
    QCOMPARE(apoio::contarLinhas(g->banco, "SELECT count(*) FROM tblVencimentos WHERE Valor = 12"),
             1);
  }

  void janelaSoFechaComALinhaGravada() {
    g->recusar = true;
    digitarLinhaNova(QStringLiteral("15/03/2025"), QStringLiteral("8"));
    respondedor->responder(ui::Resposta::Yes);  // keep editing
    // close returns false when the window turns the request down, here because the handler refuses
    // the row and the answer was to keep editing.
    QVERIFY(!g->janela->close());
    QVERIFY(g->janela->isVisible());
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::AddNew);
    QCOMPARE(g->celula(2, 2), QStringLiteral("R$ 8,00"));  // the open cell was taken in
    QCOMPARE(g->noArquivo(), kArquivoInicial);

    g->recusar = false;
    // Nothing is typed between the two attempts. The first one already took the 8 into the row, so
    // this one only has to write it.
    QVERIFY(g->janela->close());
    QCOMPARE(g->noArquivo(), kArquivoInicial + ";1|2025-03-15|8.0000|0");
  }

  void janelaNaoFechaComValorRecusado() {
    digitarLinhaNova(QStringLiteral("15/03/2025"), QStringLiteral("oito"));
    respondedor->responder(ui::Resposta::Yes);  // keep editing
    QVERIFY(!g->janela->close());
    g->esperarEventos();
    // The reason is part of the closing question itself; the refused amount does not bring up a
    // second box of its own.
    QCOMPARE(respondedor->perguntas().size(), 1);
    QVERIFY(respondedor->perguntas()[0].texto.startsWith(
        QStringLiteral("Valor inválido para o campo Valor: \"oito\".")));
    QCOMPARE(g->noArquivo(), kArquivoInicial);
    // Given up with Escape on the cell and on the row, the window closes and writes nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The Escape before this closed the cell's editor. The row is still pending with its accepted
    // due date, and this one drops it.
    QTest::keyClick(g->DBGrid1, Qt::Key_Escape);
    QVERIFY(g->janela->close());
    QCOMPARE(g->noArquivo(), kArquivoInicial);
    QCOMPARE(g->beforeUpdates, 0);
  }

  // A row that cannot be written never holds the window: closing says why and, answered
  // "Não", drops the row and closes with nothing written.
  void janelaFechadaDescartaALinhaQueNaoSeGrava_data() {
    // The two rows fail at different stages: "oito" is refused by the field before anything is
    // written, while "8" passes and then fails in the database. An empty gatilho means that no
    // trigger is made.
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("gatilho");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("valor recusado") << "oito"
                                    << ""
                                    << "Valor inválido para o campo Valor";
    QTest::newRow("arquivo recusa") << "8"
                                    << "INSERT"
                                    << "disco cheio";
  }
  void janelaFechadaDescartaALinhaQueNaoSeGrava() {
    QFETCH(QString, valor);
    QFETCH(QString, gatilho);
    QFETCH(QString, motivo);
    if (!gatilho.isEmpty())
      apoio::executarSql(g->banco, "CREATE TRIGGER falha BEFORE " + gatilho.toStdString() +
                                       " ON tblVencimentos BEGIN SELECT RAISE(ABORT, 'disco "
                                       "cheio'); END;");
    digitarLinhaNova(QStringLiteral("15/03/2025"), valor);
    // The question asks whether to go on editing, so "No" means giving the row up, not staying in
    // the window.
    respondedor->responder(ui::Resposta::No);
    QVERIFY(g->janela->close());
    g->esperarEventos();
    QCOMPARE(respondedor->perguntas().size(), 1);
    const QString pergunta = respondedor->perguntas()[0].texto;
    QVERIFY2(pergunta.contains(motivo), qPrintable(pergunta));
    QVERIFY2(pergunta.contains(QStringLiteral("continuar editando")), qPrintable(pergunta));
    // The dropped row must leave no AddNew open on the set once the window has closed.
    QCOMPARE(g->parcelas().editMode(), engine::Recordset::EditMode::None);
    QCOMPARE(g->noArquivo(), kArquivoInicial);
  }

  void campoAMaisNaTabelaViraColuna() {
    // The record source is a SELECT *, so the added field turns up as a fifth column when Refresh
    // opens the set again.
    apoio::executarSql(g->banco, "ALTER TABLE tblVencimentos ADD COLUMN Juros REAL;");
    g->Data2->Refresh();
    QCOMPARE(g->DBGrid1->columnCount(), 5);
    QCOMPARE(g->DBGrid1->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Juros"));
    // A plain number column shown as currency takes its shown form back.
    g->DBGrid1->Columns(4).setNumberFormat(QStringLiteral("Currency"));
    QLineEdit* editor = g->digitar(0, 4, QStringLiteral("R$ 2,50"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    g->esperarEventos();
    QCOMPARE(apoio::textoDe(g->banco, "SELECT Juros FROM tblVencimentos WHERE rowid = 1"),
             std::string("2.5"));
    QCOMPARE(g->celula(0, 4), QStringLiteral("R$ 2,50"));
  }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after the class
// for the test to link.
ZELMORA_QTEST_MAIN(TesteEdicao)
#include "TesteEdicao.moc"
