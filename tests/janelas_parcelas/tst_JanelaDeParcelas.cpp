/*
 * Checks the instalment window itself: captions, positions, fonts, tab order, and how the grid
 * follows the current client. Later tests type into the grid, delete from it, and change the table
 * behind the window's back, then compare stored rows, displayed rows and messages. Each test gets
 * a new fixture with the clock at 10 November 2024 and plants its own clients and instalments,
 * before opening the window where it needs them. Replies to message boxes are queued before the
 * action that asks the question.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "JanelaDeParcelas.h"
#include "QtMain.h"
#include "dados/Caminho.h"
#include "engine/Recordset.h"
#include "grid/DBGrid.h"
#include "janelas/PainelProcura.h"
#include "ui/Data.h"
#include "ui/Geometria.h"
#include "ui/MsgBox.h"
#include "ui/Rotulo.h"

using apoio::JanelaDeParcelas;

// Lets the answer type be a column of test data, as excluirParcelaNaGrade_data needs. Qt requires
// this macro outside any namespace.
Q_DECLARE_METATYPE(ui::Resposta)

namespace {

// Finds a control by its object name, at any depth. It gives null when there is none, so each
// caller checks the result before using it.
QWidget* controle(QWidget& janela, const QString& nome) { return janela.findChild<QWidget*>(nome); }

}  // namespace

class JanelaDeParcelasTeste : public QObject {
  Q_OBJECT

  std::unique_ptr<JanelaDeParcelas> f;

 private slots:
  void init() {
    f = std::make_unique<JanelaDeParcelas>();
    // Set again for each test, because destroying the fixture in cleanup releases the clock.
    apoio::fixarHoje(std::chrono::year_month_day{std::chrono::year{2024} / 11 / 10});
  }
  void cleanup() { f.reset(); }

  void legendas_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("Label6") << "Label6"
                            << "Código:";
    QTest::newRow("Label5") << "Label5"
                            << "Nome:";
    QTest::newRow("Label3") << "Label3"
                            << "Valor Total:";
    QTest::newRow("Label4") << "Label4"
                            << "No. Prestações:";
    QTest::newRow("cmdParcelar") << "cmdParcelar"
                                 << "Efeturar Parcelamento";
  }
  void legendas() {
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    f->incluirCliente(1, "Ana");
    auto& janela = f->abrir();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Cadastro de Parcelas"));
    QWidget* alvo = controle(janela, nome);
    QVERIFY(alvo);
    // Labels and the button share one data table. Only cmdParcelar is not a QLabel, so it alone
    // reaches the else branch and the cast to QPushButton.
    if (auto* rotulo = qobject_cast<QLabel*>(alvo)) {
      QCOMPARE(rotulo->text(), legenda);
      // Sized to its text: nothing of the caption is cut off.
      QVERIFY(rotulo->width() >= rotulo->sizeHint().width());
      QVERIFY(rotulo->height() >= rotulo->sizeHint().height());
    } else {
      QCOMPARE(qobject_cast<QPushButton*>(alvo)->text(), legenda);
    }
  }

  void geometria_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QRect>("twips");
    // True for labels that size themselves to their text. Their width and height depend on the
    // font, so only their position is compared and the size in the rectangle goes unused.
    QTest::addColumn<bool>("ajustadoAoTexto");
    QTest::newRow("Label6") << "Label6" << QRect(600, 1440, 540, 195) << true;
    QTest::newRow("lblCódigo") << "lblCódigo" << QRect(1920, 1440, 75, 195) << true;
    QTest::newRow("Label5") << "Label5" << QRect(600, 1800, 465, 195) << true;
    QTest::newRow("lbNome") << "lbNome" << QRect(1920, 1800, 75, 195) << true;
    QTest::newRow("Label3") << "Label3" << QRect(600, 2160, 810, 195) << true;
    QTest::newRow("txtValorTotal") << "txtValorTotal" << QRect(1920, 2160, 855, 285) << false;
    QTest::newRow("Label4") << "Label4" << QRect(600, 2520, 1140, 195) << true;
    QTest::newRow("txtPrestações") << "txtPrestações" << QRect(1920, 2520, 855, 285) << false;
    QTest::newRow("cmdParcelar") << "cmdParcelar" << QRect(3240, 2160, 1335, 495) << false;
    QTest::newRow("DBGrid1") << "DBGrid1" << QRect(360, 3000, 6015, 1575) << false;
    QTest::newRow("Data1") << "Data1" << QRect(6240, 4320, 1215, 375) << false;
    QTest::newRow("Data2") << "Data2" << QRect(6240, 4680, 1260, 375) << false;
  }
  void geometria() {
    QFETCH(QString, nome);
    QFETCH(QRect, twips);
    QFETCH(bool, ajustadoAoTexto);
    f->incluirCliente(1, "Ana");
    auto& janela = f->abrir();
    QWidget* alvo = controle(janela, nome);
    QVERIFY(alvo);
    QCOMPARE(alvo->parentWidget(), &janela);
    // Positions are given in twips, 1440 to the inch. The expected pixels come from ui::twips with
    // the window itself, so the numbers in the table do not depend on one screen resolution.
    const auto px = [&](int t) { return ui::twips(t, &janela); };
    QCOMPARE(alvo->pos(), QPoint(px(twips.left()), px(twips.top())));
    if (!ajustadoAoTexto) QCOMPARE(alvo->size(), QSize(px(twips.width()), px(twips.height())));
  }

  void janelaEPainel() {
    f->incluirCliente(1, "Ana");
    auto& janela = f->abrir();
    const auto px = [&](int t) { return ui::twips(t, &janela); };
    QCOMPARE(janela.size(), QSize(px(6915), px(4950)));
    QCOMPARE(janela.painelProcura->parentWidget(), &janela);
    QCOMPARE(janela.painelProcura->pos(), QPoint(px(360), px(120)));
    QCOMPARE(janela.painelProcura->title(), QStringLiteral("Procurar cliente..."));
    QCOMPARE(janela.painelProcura->cboOP->count(), 2);
    // The two data controls have a place and size in geometria_data but are not shown to the user.
    QVERIFY(!janela.Data1->isVisible());
    QVERIFY(!janela.Data2->isVisible());
    QCOMPARE(janela.Data1->RecordSource(), QStringLiteral("tblClientes"));
    QCOMPARE(janela.Data1->DatabaseName(), QString::fromStdString(f->banco()));
    QCOMPARE(janela.Data2->DatabaseName(), QString::fromStdString(f->banco()));
    // In a Qt dialog a default or auto-default button is clicked by Enter. Here Enter ends a grid
    // cell, so no button may claim it, those of the search panel included.
    for (QPushButton* botao : janela.findChildren<QPushButton*>()) {
      QVERIFY2(!botao->isDefault() && !botao->autoDefault(), qPrintable(botao->objectName()));
    }
  }

  void rotulosDoCliente_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("texto");
    QTest::newRow("lblCódigo") << "lblCódigo"
                               << "123456";
    QTest::newRow("lbNome") << "lbNome"
                            << "Maria Aparecida da Conceição Albuquerque";
  }
  void rotulosDoCliente() {
    QFETCH(QString, nome);
    QFETCH(QString, texto);
    f->incluirCliente(123456, "Maria Aparecida da Conceição Albuquerque");
    auto& janela = f->abrir();
    auto* rotulo = qobject_cast<ui::Rotulo*>(controle(janela, nome));
    QVERIFY(rotulo);
    QCOMPARE(rotulo->Caption(), texto);
    // The long name and the six-digit code must fit, so the label has to grow with its caption;
    // the designed width of 75 twips would cut both off.
    QVERIFY(rotulo->width() >= rotulo->sizeHint().width());
    QCOMPARE(rotulo->font().family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(rotulo->font().bold());
    QCOMPARE(rotulo->font().pointSizeF(), 8.25);
    QCOMPARE(rotulo->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  }

  void ordemDeFoco() {
    f->incluirCliente(1, "Ana");
    auto& janela = f->abrir();
    // A disabled control takes no focus, so the combo is enabled here to let the keyboard part
    // start from it and step through the whole list.
    janela.painelProcura->cboOP->setEnabled(true);
    QList<QWidget*> esperada{janela.painelProcura->cboOP,
                             janela.painelProcura->cmdProcurar,
                             janela.painelProcura->txtNomeProc,
                             janela.painelProcura->txtCodProc,
                             janela.DBGrid1,
                             janela.txtValorTotal,
                             janela.txtPrestacoes,
                             janela.cmdParcelar};
    QList<QWidget*> vista;
    QWidget* w = esperada.first();
    // The focus chain is a ring. The walk starts at the first expected control, goes round once
    // and keeps only the controls in the list, so labels and inner widgets between them do not
    // disturb the comparison.
    do {
      if (esperada.contains(w)) vista << w;
      w = w->nextInFocusChain();
    } while (w != esperada.first());
    QCOMPARE(vista, esperada);

    // And with the keyboard: Tab from each control reaches the next, the grid included.
    janela.activateWindow();
    // Key presses go to the application's focus widget, which exists only while one of its windows
    // is active.
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    esperada.first()->setFocus();
    for (qsizetype i = 1; i < esperada.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), esperada[i]);
    }
  }

  // Of the four instalments only two may appear: the one of 70 is paid and the one of 80 belongs
  // to client 2. The amount 1234.5 also shows the grouping and the two decimals of the currency
  // format.
  void gradeMostraAsParcelasEmAbertoDoCliente() {
    f->incluirCliente(1, "Ana");
    f->incluirCliente(2, "Bruno");
    f->incluirParcela(1, "2024-11-20", 50, false);
    f->incluirParcela(1, "2024-10-20", 70, true);
    f->incluirParcela(2, "2024-12-05", 80, false);
    f->incluirParcela(1, "2024-12-20", 1234.5, false);
    auto& janela = f->abrir();

    QCOMPARE(janela.lblCodigo->Caption(), QStringLiteral("1"));
    QCOMPARE(f->colunaDaGrade(1), (QStringList{"20/11/2024", "20/12/2024"}));
    QCOMPARE(f->colunaDaGrade(2), (QStringList{"R$ 50,00", "R$ 1.234,50"}));
    QVERIFY(!janela.DBGrid1->Columns(0).Visible());
    QVERIFY(!janela.DBGrid1->Columns(3).Visible());
    // Visible() is the column object's own property; isColumnHidden asks the view whether the
    // column is really hidden.
    QVERIFY(janela.DBGrid1->isColumnHidden(0));
    QVERIFY(janela.DBGrid1->isColumnHidden(3));
    QCOMPARE(janela.DBGrid1->Columns(2).NumberFormat(), QStringLiteral("Currency"));
  }

  void clienteSemParcelasEmAbertoMostraSoALinhaNova() {
    f->incluirCliente(1, "Ana");
    f->incluirParcela(1, "2024-10-20", 70, true);
    auto& janela = f->abrir();

    QCOMPARE(janela.Data2->Recordset()->RecordCount(), 0);
    // The one remaining row is the line for typing a new instalment, which is not part of the
    // recordset count above.
    QCOMPARE(janela.DBGrid1->model()->rowCount(), 1);
    QVERIFY(!janela.DBGrid1->Columns(0).Visible());
    QVERIFY(!janela.DBGrid1->Columns(3).Visible());
    QCOMPARE(janela.DBGrid1->Columns(2).NumberFormat(), QStringLiteral("Currency"));
  }

  void outroClientePeloPainelTrocaAsLinhas() {
    f->incluirCliente(1, "Ana");
    f->incluirCliente(2, "Bruno");
    f->incluirParcela(1, "2024-11-20", 50, false);
    f->incluirParcela(2, "2024-12-05", 80, false);
    f->incluirParcela(2, "2025-01-05", 80, true);
    auto& janela = f->abrir();
    // Two settings are spoiled before the search, so the checks below pass only if changing the
    // client sets up the columns again.
    janela.DBGrid1->Columns(0).setVisible(true);
    janela.DBGrid1->Columns(2).setNumberFormat(QString());

    f->procurarCodigo(QStringLiteral("2"));

    QCOMPARE(f->respostas().perguntas().size(), 0);
    QCOMPARE(janela.lblCodigo->Caption(), QStringLiteral("2"));
    QCOMPARE(janela.lbNome->Caption(), QStringLiteral("Bruno"));
    QCOMPARE(f->colunaDaGrade(1), QStringList{"05/12/2024"});
    QCOMPARE(f->colunaDaGrade(2), QStringList{"R$ 80,00"});
    QVERIFY(!janela.DBGrid1->Columns(0).Visible());
    QVERIFY(!janela.DBGrid1->Columns(3).Visible());
    QCOMPARE(janela.DBGrid1->Columns(2).NumberFormat(), QStringLiteral("Currency"));

    // A plan made now belongs to the client found.
    f->parcelar(QStringLiteral("100"), QStringLiteral("1"));
    // The clock stands at 10 November, so the single instalment falls on 10 December. It was
    // written last, so it is the last row whichever clients own the earlier ones.
    QCOMPARE(f->parcelasGravadas().last(), QStringLiteral("2|2024-12-10|100.0000|0"));
  }

  // Only the due date and the amount are typed. The client code 2 and the unpaid mark in the
  // stored row have to be filled in by the window, in the columns it hides. Client 2 is chosen
  // first, so a row given to the first client would be noticed.
  void linhaDigitadaNaGradeEhDoClienteAtualEEmAberto() {
    f->incluirCliente(1, "Ana");
    f->incluirCliente(2, "Bruno");
    auto& janela = f->abrir();
    f->procurarCodigo(QStringLiteral("2"));

    f->digitarLinhaNaGrade(QStringLiteral("15/12/2024"), QStringLiteral("1.234,56"));

    QCOMPARE(f->respostas().perguntas().size(), 0);
    QCOMPARE(f->parcelasGravadas(), QStringList{"2|2024-12-15|1234.5600|0"});
    QCOMPARE(f->colunaDaGrade(2), QStringList{"R$ 1.234,56"});
    QCOMPARE(janela.Data2->Recordset()->editMode(), engine::Recordset::EditMode::None);
  }

  void excluirParcelaNaGrade_data() {
    QTest::addColumn<ui::Resposta>("resposta");
    QTest::addColumn<QStringList>("ficam");
    QTest::newRow("confirmada") << ui::Resposta::Yes << QStringList{"1|2024-12-20|60.0000|0"};
    // On refusal both rows stay, which shows that the answer decides and not the key press alone.
    QTest::newRow("recusada") << ui::Resposta::No
                              << QStringList{"1|2024-11-20|50.0000|0", "1|2024-12-20|60.0000|0"};
  }
  void excluirParcelaNaGrade() {
    QFETCH(ui::Resposta, resposta);
    QFETCH(QStringList, ficam);
    f->incluirCliente(1, "Ana");
    f->incluirParcela(1, "2024-11-20", 50, false);
    f->incluirParcela(1, "2024-12-20", 60, false);
    auto& janela = f->abrir();
    janela.DBGrid1->setFocus();
    // Column 0 is hidden, so the current cell is set in column 1; the row is what matters for the
    // deletion.
    janela.DBGrid1->setCurrentIndex(janela.DBGrid1->model()->index(0, 1));
    // The reply must be waiting before the key press, because the question is asked and answered
    // while the key is being handled.
    f->respostas().responder(resposta);

    QTest::keyClick(janela.DBGrid1, Qt::Key_Delete);

    QCOMPARE(f->respostas().perguntas().size(), 1);
    QCOMPARE(f->respostas().perguntas().first().botoes, ui::Botoes::YesNo);
    QCOMPARE(f->parcelasGravadas(), ficam);
    QCOMPARE(janela.Data2->Recordset()->RecordCount(), ficam.size());
  }

  // Another copy pays the second instalment while this window shows it open: neither an edit
  // of that row nor its deletion may undo the payment; the user is told and the grid shows the
  // open instalments again.
  void parcelaPagaPorOutraCopiaNaoSeGravaNemSeExclui_data() {
    QTest::addColumn<bool>("excluir");
    QTest::newRow("valor editado") << false;
    QTest::newRow("linha excluída") << true;
  }
  void parcelaPagaPorOutraCopiaNaoSeGravaNemSeExclui() {
    QFETCH(bool, excluir);
    f->incluirCliente(1, "Ana");
    f->incluirParcela(1, "2024-11-20", 50, false);
    f->incluirParcela(1, "2024-12-20", 60, false);
    auto& janela = f->abrir();
    grid::DBGrid& grade = *janela.DBGrid1;
    QCOMPARE(f->colunaDaGrade(2), (QStringList{"R$ 50,00", "R$ 60,00"}));
    // Changes the table by SQL without telling the window, which goes on showing the row as open.
    // Row id 2 is the second instalment planted above.
    f->sql("UPDATE \"tblVencimentos\" SET \"Pagou\" = TRUE WHERE rowid = 2");

    grade.setFocus();
    // Row 1, column 2 is the amount of the second instalment, the one just paid.
    const QModelIndex valor = grade.model()->index(1, 2);
    grade.setCurrentIndex(valor);
    QCoreApplication::processEvents();
    if (excluir) {
      f->respostas().responder(ui::Resposta::Yes);
      QTest::keyClick(&grade, Qt::Key_Delete);
    } else {
      grade.edit(valor);
      auto* editor = qobject_cast<QLineEdit*>(grade.indexWidget(valor));
      QVERIFY(editor);
      editor->selectAll();
      QTest::keyClicks(editor, QStringLiteral("99"));
      QTest::keyClick(editor, Qt::Key_Return);
    }
    // Deleting gives two messages, the confirmation and then the notice; editing gives only the
    // notice. The check keeps trying for a while, because a message may come only after events are
    // processed.
    QTRY_COMPARE(f->respostas().perguntas().size(), excluir ? 2 : 1);

    const QString aviso = f->respostas().perguntas().last().texto;
    QVERIFY2(
        aviso.contains(QStringLiteral("paga")) && aviso.contains(QStringLiteral("outro usuário")),
        qPrintable(aviso));
    // The second row keeps its 60 and its paid mark: neither the typed 99 nor the deletion reached
    // the table.
    QCOMPARE(f->parcelasGravadas(),
             (QStringList{"1|2024-11-20|50.0000|0", "1|2024-12-20|60.0000|1"}));
    QCOMPARE(f->colunaDaGrade(2), QStringList{"R$ 50,00"});
    QCOMPARE(janela.Data2->Recordset()->editMode(), engine::Recordset::EditMode::None);
    // With no edit left pending, the window must close without holding the user back.
    QVERIFY(janela.close());
  }

  // 31 February has the right shape but does not exist. The message has to quote the date as typed
  // and no row may be stored, although the amount typed next is valid.
  void dataInvalidaNaGradeNaoGrava() {
    f->incluirCliente(1, "Ana");
    auto& janela = f->abrir();

    f->digitarLinhaNaGrade(QStringLiteral("31/02/2025"), QStringLiteral("50"));

    QTRY_VERIFY(!f->respostas().perguntas().isEmpty());
    const QString aviso = f->respostas().perguntas().first().texto;
    QVERIFY2(aviso.contains(QStringLiteral("31/02/2025")), qPrintable(aviso));
    QCOMPARE(f->parcelasGravadas(), QStringList{});
    QVERIFY(janela.isVisible());
  }

  void semClientesAGradeFicaVaziaENadaSeGrava() {
    auto& janela = f->abrir();

    QCOMPARE(janela.lblCodigo->Caption(), QString());
    QCOMPARE(janela.Data2->Recordset()->RecordCount(), 0);
    // The four columns are present even when there is no client to list instalments for.
    QCOMPARE(janela.DBGrid1->columnCount(), 4);

    f->parcelar(QStringLiteral("300"), QStringLiteral("3"));
    QCOMPARE(f->respostas().perguntas().size(), 1);
    QVERIFY(f->respostas().perguntas().first().texto.contains(QStringLiteral("cliente")));
    QCOMPARE(f->parcelasGravadas(), QStringList{});
    QCOMPARE(janela.txtValorTotal->text(), QStringLiteral("300"));

    // Clears the questions recorded so far, so the counts 1, 2 and 3 below start from the grid row
    // and leave out the refused plan.
    f->respostas().limpar();
    f->digitarLinhaNaGrade(QStringLiteral("15/12/2024"), QStringLiteral("50"));
    QTRY_COMPARE(f->respostas().perguntas().size(), 1);
    QVERIFY(f->respostas().perguntas().first().texto.contains(QStringLiteral("cliente")));
    QCOMPARE(f->parcelasGravadas(), QStringList{});

    // Closing tries the pending row once more; the user hears why it is not kept and chooses:
    // keep editing leaves the window open with the row still there, discarding closes it.
    f->respostas().responder(ui::Resposta::Yes);
    janela.close();
    QTRY_COMPARE(f->respostas().perguntas().size(), 2);
    QVERIFY(janela.isVisible());
    QVERIFY(f->respostas().perguntas().last().texto.contains(QStringLiteral("cliente")));
    QCOMPARE(f->parcelasGravadas(), QStringList{});

    f->respostas().responder(ui::Resposta::No);
    janela.close();
    QTRY_COMPARE(f->respostas().perguntas().size(), 3);
    QVERIFY(!janela.isVisible());
    // Discarding drops the typed row for good: closing must not store an instalment that has no
    // client.
    QCOMPARE(f->parcelasGravadas(), QStringList{});
  }
};

ZELMORA_QTEST_MAIN(JanelaDeParcelasTeste)
#include "tst_JanelaDeParcelas.moc"
