/*
 * Tests how a navigator opens its record source, moves between rows and carries text between bound
 * controls and the database file. The first class drives a three-client window through buttons and
 * recordset calls, then reads the file with separate SQL to see what was really written. The
 * second gives a numeric field text it can't take and checks that the text, the row and the file
 * keep their state. Each test starts from a new database and window, so codes and row counts are
 * predictable. Both classes run in turn from one main.
 */
#include <QLabel>
#include <QSignalSpy>

#include "NavegadorDeTeste.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "engine/EngineError.h"

namespace {

// Types as a user does, key by key, accented letters included.
void digitar(QLineEdit* caixa, const QString& texto) {
  // With the old text selected, the first key replaces it instead of adding to it.
  caixa->selectAll();
  for (const QChar letra : texto)
    QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString(letra), Qt::NoModifier);
}

}  // namespace

class TesteData : public QObject {
  Q_OBJECT
  std::unique_ptr<NavegadorDeTeste> n;

 private slots:
  // Qt Test calls init before each test function, and again for each data row, so no test sees
  // rows changed by another.
  void init() { n = std::make_unique<NavegadorDeTeste>(); }
  void cleanup() { n.reset(); }

  void abreNoPrimeiroComOsVinculadosJaMostrados() {
    QStringList ordem;
    connect(n->Data1, &ui::Data::aberto, this, [&] { ordem << QStringLiteral("aberto"); });
    // The entry includes the box's text at the moment of the signal, which proves that the
    // controls are filled before Reposition is emitted.
    connect(n->Data1, &ui::Data::Reposition, this,
            [&] { ordem << QStringLiteral("Reposition ") + n->txtNome->text(); });
    QVERIFY(n->Data1->Recordset() == nullptr);
    n->Data1->abrir();
    QCOMPARE(ordem, (QStringList{QStringLiteral("aberto"), QStringLiteral("Reposition Ana")}));
    QCOMPARE(n->txtCidade->text(), QStringLiteral("Recife"));
    QCOMPARE(n->lblCodigo->Caption(), QStringLiteral("1"));
    QCOMPARE(n->txtDeOutroNavegador->text(), QStringLiteral("intocado"));
    n->Data1->abrir();  // already open: nothing again
    QCOMPARE(ordem.size(), 2);

    // MoveLast adds one entry and Refresh two, so 2 + 1 + 2 = 5. Refresh does not keep the
    // position: it goes back to the first row, position 0.
    n->Data1->Recordset()->MoveLast();
    n->Data1->Refresh();
    QCOMPARE(ordem.size(), 5);
    QCOMPARE(ordem.last(), QStringLiteral("Reposition Ana"));
    QCOMPARE(n->Data1->Recordset()->AbsolutePosition(), 0);
  }

  void textoDaLinhaNuncaViraMarcacao() {
    apoio::executarSql(n->banco, "UPDATE tblClientes SET Nome = '<b>Ana</b>' WHERE \"Código\" = 1");
    // A QLabel left to itself guesses the format and would draw this value in bold. Its text()
    // returns the same string either way, so the size is compared with that of a plain-text label,
    // where the tags take up room.
    auto* lbNome = new QLabel(n->janela.get());
    ui::vincular(lbNome, QStringLiteral("Data1"), QStringLiteral("Nome"));
    n->Data1->abrir();
    QLabel comoDigitado;
    comoDigitado.setTextFormat(Qt::PlainText);
    comoDigitado.setText(QStringLiteral("<b>Ana</b>"));
    QCOMPARE(lbNome->text(), QStringLiteral("<b>Ana</b>"));
    QCOMPARE(lbNome->sizeHint(), comoDigitado.sizeHint());
  }

  void semRecordSourceNaoAbre() {
    n->Data1->setRecordSource({});
    QSignalSpy reposition(n->Data1, &ui::Data::Reposition);
    // With no record source abrir does nothing and raises no error. The later Refresh opens the
    // set for the first time, so it need not follow a successful abrir.
    n->Data1->abrir();
    QVERIFY(n->Data1->Recordset() == nullptr);
    QCOMPARE(reposition.count(), 0);
    n->Data1->setRecordSource(QStringLiteral("SELECT * FROM tblClientes WHERE Cidade = 'Natal'"));
    n->Data1->Refresh();
    QCOMPARE(reposition.count(), 1);
    QCOMPARE(n->txtNome->text(), QStringLiteral("Bia"));
    QCOMPARE(n->Data1->Recordset()->RecordCount(), 1);
  }

  // The record source is the program's own text, but nothing else than a table or
  // SELECT * FROM t WHERE ... may run through it; the open set stays as it was.
  void fonteRecusadaMantemOConjunto() {
    n->Data1->abrir();
    n->Data1->Recordset()->MoveLast();
    n->Data1->setRecordSource(QStringLiteral("DELETE FROM tblClientes"));
    // The source is refused before the old set is let go: the recordset stays, the box still shows
    // the last row, and the buttons go on working over the same three clients.
    QVERIFY_THROWS_EXCEPTION(engine::EngineError, n->Data1->Refresh());
    QCOMPARE(apoio::contarLinhas(n->banco, "SELECT COUNT(*) FROM tblClientes"), 3);
    QVERIFY(n->Data1->Recordset() != nullptr);
    QCOMPARE(n->txtNome->text(), QStringLiteral("Caio"));
    n->botao("primeiro")->click();
    QCOMPARE(n->txtNome->text(), QStringLiteral("Ana"));
  }

  void arquivoInexistenteDaErroSemAbrir() {
    n->Data1->setDatabaseName(QString::fromStdString(n->pasta.arquivo("outro.mdb")));
    QVERIFY_THROWS_EXCEPTION(engine::EngineError, n->Data1->abrir());
    QVERIFY(n->Data1->Recordset() == nullptr);
    // A mistyped path must not leave a new, empty database behind.
    QVERIFY(!std::filesystem::exists(n->pasta.arquivo("outro.mdb")));
  }

  // Each row gives the buttons to press, the name shown at the end and the number of Reposition
  // signals. That number equals the number of clicks, because a press at either end stays on the
  // row but still signals.
  void barra_data() {
    QTest::addColumn<QStringList>("cliques");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("repositions");
    QTest::newRow("próximo") << QStringList{"proximo"} << "Bia" << 1;
    QTest::newRow("último") << QStringList{"ultimo"} << "Caio" << 1;
    QTest::newRow("último e volta um") << QStringList{"ultimo", "anterior"} << "Bia" << 2;
    QTest::newRow("anterior no primeiro fica") << QStringList{"anterior"} << "Ana" << 1;
    QTest::newRow("próximo no último fica")
        << QStringList{"ultimo", "proximo", "proximo"} << "Caio" << 3;
    QTest::newRow("primeiro") << QStringList{"proximo", "proximo", "primeiro"} << "Ana" << 3;
  }
  void barra() {
    QFETCH(QStringList, cliques);
    QFETCH(QString, nome);
    QFETCH(int, repositions);
    apoio::RespondedorDeTeste respondedor;
    n->Data1->abrir();
    // Connected after abrir, so the Reposition of the opening is not counted.
    QStringList vistosNoReposition;
    connect(n->Data1, &ui::Data::Reposition, this,
            [&] { vistosNoReposition << n->txtNome->text(); });
    for (const QString& botao : cliques) n->botao(botao.toLatin1().constData())->click();
    QCOMPARE(n->txtNome->text(), nome);
    QCOMPARE(vistosNoReposition.size(), repositions);
    QCOMPARE(vistosNoReposition.last(), nome);
    // Pressing past an end must not leave the recordset before the first row or after the last,
    // where there would be no current row to show or save.
    QVERIFY(!n->Data1->Recordset()->isEOF());
    QVERIFY(!n->Data1->Recordset()->isBOF());
    QVERIFY(respondedor.perguntas().isEmpty());
  }

  void movimentosPorCodigoAvisam() {
    n->Data1->abrir();
    QStringList vistos;
    connect(n->Data1, &ui::Data::Reposition, this, [&] { vistos << n->txtNome->text(); });
    // Moves made directly on the recordset must reach the bound controls just as button clicks do.
    engine::Recordset* rs = n->Data1->Recordset();
    rs->MoveNext();
    rs->MoveLast();
    rs->FindFirst(engine::Condition::equals("Código", 2));
    QVERIFY(!rs->NoMatch());
    rs->FindFirst(engine::Condition::contains("Nome", "Zé"));  // no match: no Reposition
    QVERIFY(rs->NoMatch());
    // The failed search left Bia current, so this bookmark points at the row already shown.
    // Setting it still signals, which gives the second "Bia" in a row in the list below.
    rs->setBookmark(*n->Data1->Recordset()->bookmark());
    rs->MoveFirst();
    QCOMPARE(vistos, (QStringList{"Bia", "Caio", "Bia", "Bia", "Ana"}));
  }

  // Both ways of changing the text must be saved. QLineEdit clears its modified flag on setText,
  // so a save that relied on that flag would pass the first row and fail the second.
  void textoGravadoAoMover_data() {
    QTest::addColumn<bool>("digitado");
    QTest::newRow("digitado pelo usuário") << true;
    QTest::newRow("posto pelo código da janela") << false;
  }
  void textoGravadoAoMover() {
    QFETCH(bool, digitado);
    n->Data1->abrir();
    if (digitado)
      digitar(n->txtNome, QStringLiteral("Ana Maria"));
    else
      n->txtNome->setText(QStringLiteral("Ana Maria"));
    // The click saves row 1 before the box is filled from row 2; in the other order the typed text
    // would be lost.
    n->botao("proximo")->click();
    QCOMPARE(n->nomeNoArquivo(1), std::string("Ana Maria"));
    QCOMPARE(n->txtNome->text(), QStringLiteral("Bia"));
    n->Data1->Recordset()->MovePrevious();  // by code too
    QCOMPARE(n->txtNome->text(), QStringLiteral("Ana Maria"));
    // The window is back on row 1 here, so the move below must save the city there and not in the
    // row it goes to.
    digitar(n->txtCidade, QStringLiteral("Olinda"));
    n->Data1->Recordset()->MoveNext();
    QCOMPARE(apoio::textoDe(n->banco, "SELECT Cidade FROM tblClientes WHERE \"Código\" = 1"),
             std::string("Olinda"));
  }

  void semTextoMudadoMoverNaoGrava() {
    // Leading and trailing spaces would give away a save that trims the text or writes it back
    // unchanged by the user.
    apoio::executarSql(n->banco,
                       "UPDATE tblClientes SET Nome = '  espaços  ' WHERE \"Código\" = 1");
    n->Data1->abrir();
    n->botao("proximo")->click();
    // LastModified is still empty, so no row was written at all, not even with an equal value.
    QVERIFY(!n->Data1->Recordset()->LastModified().has_value());
    QCOMPARE(n->nomeNoArquivo(1), std::string("  espaços  "));
  }

  void updateRecordGravaALinhaAtual() {
    n->Data1->abrir();
    n->botao("proximo")->click();
    digitar(n->txtNome, QStringLiteral("Beatriz"));
    n->Data1->UpdateRecord();
    QCOMPARE(n->nomeNoArquivo(2), std::string("Beatriz"));
    QCOMPARE(n->txtNome->text(), QStringLiteral("Beatriz"));
    // The bookmark of the saved row is 2, the same as its code, and UpdateRecord leaves that row
    // current.
    QCOMPARE(*n->Data1->Recordset()->LastModified(), engine::Bookmark{2});
  }

  void updateRecordSemNadaNaoGravaNemFalha() {
    n->Data1->abrir();
    // No Edit or AddNew was called and no text differs, which must count as nothing to do and not
    // as an error.
    n->Data1->UpdateRecord();
    QVERIFY(!n->Data1->Recordset()->LastModified().has_value());
    QCOMPARE(apoio::contarLinhas(n->banco, "SELECT COUNT(*) FROM tblClientes"), 3);
  }

  void addNewEsvaziaEUpdateRecordAcrescenta() {
    n->Data1->abrir();
    engine::Recordset* rs = n->Data1->Recordset();
    // AddNew clears the bound controls, the label included, but the table gets its row only at
    // UpdateRecord: three rows become four.
    rs->AddNew();
    QCOMPARE(n->txtNome->text(), QString());
    QCOMPARE(n->txtCidade->text(), QString());
    QCOMPARE(n->lblCodigo->Caption(), QString());
    digitar(n->txtNome, QStringLiteral("Dora"));
    n->Data1->UpdateRecord();
    QCOMPARE(apoio::contarLinhas(n->banco, "SELECT COUNT(*) FROM tblClientes"), 4);
    QCOMPARE(n->nomeNoArquivo(4), std::string("Dora"));
    QSignalSpy reposition(n->Data1, &ui::Data::Reposition);
    // LastModified is the way to reach the added row. The spy is created after the save, so the
    // single signal comes from this move, and the label then shows the code 4 that the database
    // gave.
    rs->setBookmark(*rs->LastModified());
    QCOMPARE(reposition.count(), 1);
    QCOMPARE(n->lblCodigo->Caption(), QStringLiteral("4"));
    QCOMPARE(n->txtNome->text(), QStringLiteral("Dora"));
  }

  void linhaNovaDigitadaEGravadaAoMover() {
    n->Data1->abrir();
    n->Data1->Recordset()->AddNew();
    digitar(n->txtNome, QStringLiteral("Édson"));
    // The new row is written first and belongs to the set by the time the move happens, so the
    // last row is Édson and not Caio.
    n->botao("ultimo")->click();
    QCOMPARE(n->nomeNoArquivo(4), std::string("Édson"));
    QCOMPARE(n->txtNome->text(), QStringLiteral("Édson"));
  }

  void linhaNovaSemNadaDigitadoNaoEGravada() {
    n->Data1->abrir();
    n->Data1->Recordset()->AddNew();
    // An untouched new row is dropped without a question. The move counts from the row that was
    // current before AddNew, so from Ana it reaches Bia.
    n->botao("proximo")->click();
    QCOMPARE(apoio::contarLinhas(n->banco, "SELECT COUNT(*) FROM tblClientes"), 3);
    QCOMPARE(n->txtNome->text(), QStringLiteral("Bia"));
  }

  void rotuloVinculadoNuncaEGravado() {
    n->Data1->abrir();
    // The label shows the key field. Were it written back, client 1 would become 99; instead the
    // save ignores it and the label returns to the stored 1.
    n->lblCodigo->setCaption(QStringLiteral("99"));
    digitar(n->txtNome, QStringLiteral("Ana Paula"));
    n->Data1->UpdateRecord();
    QCOMPARE(apoio::contarLinhas(n->banco, "SELECT COUNT(*) FROM tblClientes WHERE \"Código\" = 1"),
             1);
    QCOMPARE(n->lblCodigo->Caption(), QStringLiteral("1"));
  }

  void gravadoAntesDoRefresh() {
    n->Data1->abrir();
    digitar(n->txtNome, QStringLiteral("Ana Lúcia"));
    // Refresh reads the rows again, so pending text has to be saved before it or it would be
    // overwritten.
    n->Data1->Refresh();
    QCOMPARE(n->nomeNoArquivo(1), std::string("Ana Lúcia"));
  }

  void tabelaVaziaSemLinhaNemErro() {
    apoio::executarSql(n->banco, "DELETE FROM tblClientes;");
    apoio::RespondedorDeTeste respondedor;
    // Leftover text put in before opening shows that an empty set clears the controls, as well as
    // signalling once.
    n->txtNome->setText(QStringLiteral("sobra"));
    QSignalSpy reposition(n->Data1, &ui::Data::Reposition);
    n->Data1->abrir();
    QCOMPARE(reposition.count(), 1);
    QCOMPARE(n->txtNome->text(), QString());
    QCOMPARE(n->lblCodigo->Caption(), QString());
    // With no row and no typed text, the four buttons and both ways of saving must do nothing: no
    // exception, no question to the user.
    for (const char* botao : {"primeiro", "anterior", "proximo", "ultimo"})
      n->botao(botao)->click();
    n->Data1->UpdateRecord();
    n->Data1->gravarPendentes();
    QVERIFY(respondedor.perguntas().isEmpty());
    QCOMPARE(n->txtNome->text(), QString());

    // Typed with no row to take it: said so, never dropped in silence.
    digitar(n->txtNome, QStringLiteral("Ana"));
    try {
      n->Data1->UpdateRecord();
      QFAIL("text typed with no current row was taken as saved");
    } catch (const engine::EngineError& erro) {
      QCOMPARE(erro.code(), int(engine::EngineError::kNoCurrentRow));
      // The message names the field, so the user can tell which box holds the unsaved text.
      QVERIFY2(QString::fromUtf8(erro.what()).contains(QStringLiteral("\"Nome\"")), erro.what());
    }
    QCOMPARE(n->txtNome->text(), QStringLiteral("Ana"));
    QCOMPARE(apoio::contarLinhas(n->banco, "SELECT COUNT(*) FROM tblClientes"), 0);
  }

  void apagadaPorOutroMantemOTexto() {
    n->Data1->abrir();
    // Deleted straight in the file while the window still shows the row, as another copy of the
    // program would do.
    apoio::executarSql(n->banco, "DELETE FROM tblClientes WHERE \"Código\" = 1;");
    digitar(n->txtNome, QStringLiteral("Ana Clara"));
    try {
      n->Data1->UpdateRecord();
      QFAIL("a row deleted by another copy was taken as saved");
    } catch (const engine::EngineError& erro) {
      QCOMPARE(erro.code(), int(engine::EngineError::kRowDeleted));
    }
    QCOMPARE(n->txtNome->text(), QStringLiteral("Ana Clara"));
    // A failed save must not leave the recordset halfway through an edit. The text stays pending,
    // so the next attempt fails again instead of passing as if nothing were left to save.
    QCOMPARE(n->Data1->Recordset()->editMode(), engine::Recordset::EditMode::None);
    QVERIFY_THROWS_EXCEPTION(engine::EngineError, n->Data1->gravarPendentes());
  }
};

// A text the field's kind refuses is never written, never lost and names the field.
Q_DECLARE_METATYPE(ui::Resposta)

class TesteValorRecusado : public QObject {
  Q_OBJECT
  std::unique_ptr<apoio::PastaTemporaria> pasta;
  // Owns Data2 and txtValor, which init replaces with new ones for each test.
  std::unique_ptr<QWidget> janela;
  ui::Data* Data2 = nullptr;
  QLineEdit* txtValor = nullptr;
  std::string banco;

  // Reads the value by rowid, which follows the order of insertion: 1 is 100.5 and 2 is 33.3333.
  std::string valorNoArquivo(int linha) const {
    return apoio::textoDe(
        banco, "SELECT Valor FROM tblVencimentos WHERE rowid = " + std::to_string(linha));
  }

 private slots:
  void init() {
    pasta = std::make_unique<apoio::PastaTemporaria>();
    banco = apoio::criarBancoVazio(*pasta);
    apoio::executarSql(banco,
                       "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) VALUES "
                       "(1, '2025-03-07', 100.5, 0), (1, '2025-04-07', 33.3333, 0);");
    janela = std::make_unique<QWidget>();
    Data2 = new ui::Data(janela.get());
    Data2->setObjectName(QStringLiteral("Data2"));
    txtValor = new QLineEdit(janela.get());
    ui::vincular(txtValor, QStringLiteral("Data2"), QStringLiteral("Valor"));
    Data2->setDatabaseName(QString::fromStdString(banco));
    Data2->setRecordSource(QStringLiteral("tblVencimentos"));
    Data2->abrir();
  }
  void cleanup() {
    // The window goes first, so its navigator is gone before the folder holding the database is
    // released.
    janela.reset();
    pasta.reset();
  }

  // The value is shown with a decimal comma and is not rounded to two places. A rounded 33,33
  // would differ from the stored 33.3333 and could be taken for a change.
  void mostraTodasAsCasasGuardadas() {
    QCOMPARE(txtValor->text(), QStringLiteral("100,5"));
    Data2->Recordset()->MoveNext();
    QCOMPARE(txtValor->text(), QStringLiteral("33,3333"));
  }

  void updateRecordRecusaEMantem() {
    digitar(txtValor, QStringLiteral("cem reais"));
    try {
      Data2->UpdateRecord();
      QFAIL("a refused value passed");
    } catch (const engine::EngineError& erro) {
      QCOMPARE(erro.code(), int(engine::EngineError::kBadValue));
      QVERIFY2(QString::fromUtf8(erro.what()).contains(QStringLiteral("\"Valor\"")), erro.what());
    }
    // The refusal leaves three things as they were: the text in the box, the value in the file and
    // the recordset's edit mode.
    QCOMPARE(txtValor->text(), QStringLiteral("cem reais"));
    QCOMPARE(valorNoArquivo(1), std::string("100.5"));
    QCOMPARE(Data2->Recordset()->editMode(), engine::Recordset::EditMode::None);

    // The same box takes a good value afterwards. Dots group thousands and the comma marks
    // decimals, so 1.234,56 is stored as 1234.56.
    txtValor->setText(QStringLiteral("1.234,56"));
    Data2->UpdateRecord();
    QCOMPARE(valorNoArquivo(1), std::string("1234.56"));
  }

  // A refused value on the way off the row: the user is told why and chooses to stay on the
  // row with the text ("Sim") or to drop it and move on ("Não").
  void barraComValorRecusadoPergunta_data() {
    QTest::addColumn<ui::Resposta>("resposta");
    QTest::addColumn<long>("posicaoDepois");
    QTest::addColumn<QString>("textoDepois");
    // Two commas make "1,2,3" unreadable as a number. Yes stays at position 0 with that text; No
    // moves to position 1, whose value is 33,3333.
    QTest::newRow("continuar editando") << ui::Resposta::Yes << 0L << QStringLiteral("1,2,3");
    QTest::newRow("descartar") << ui::Resposta::No << 1L << QStringLiteral("33,3333");
  }
  void barraComValorRecusadoPergunta() {
    QFETCH(ui::Resposta, resposta);
    QFETCH(long, posicaoDepois);
    QFETCH(QString, textoDepois);
    apoio::RespondedorDeTeste respondedor;
    // The answer is set before the click, because the question is asked and answered while click()
    // is still running.
    respondedor.responder(resposta);
    QSignalSpy reposition(Data2, &ui::Data::Reposition);
    digitar(txtValor, QStringLiteral("1,2,3"));
    Data2->findChild<QToolButton*>(QStringLiteral("proximo"))->click();
    QCOMPARE(respondedor.perguntas().size(), 1);
    const ui::Pergunta& pergunta = respondedor.perguntas().front();
    QCOMPARE(pergunta.botoes, ui::Botoes::YesNo);
    QVERIFY2(pergunta.texto.contains(QStringLiteral("\"1,2,3\" não serve")) &&
                 pergunta.texto.contains(QStringLiteral("continuar editando")),
             qPrintable(pergunta.texto));
    // The expected position also serves as the signal count: 0 when the user stays, 1 after one
    // move.
    QCOMPARE(reposition.count(), int(posicaoDepois));
    QCOMPARE(Data2->Recordset()->AbsolutePosition(), posicaoDepois);
    QCOMPARE(txtValor->text(), textoDepois);
    QCOMPARE(valorNoArquivo(1), std::string("100.5"));
  }
};

int main(int argc, char** argv) {
  // Lets the tests run without a display, yet respects a platform already chosen. It must come
  // before QApplication, which loads the platform plugin when constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::prepararAplicacao(app);
  TesteData navegador;
  TesteValorRecusado recusado;
  // The bitwise | does not short-circuit, so both classes run even if one fails, and the result is
  // zero only when both pass.
  return QTest::qExec(&navegador, argc, argv) | QTest::qExec(&recusado, argc, argv);
}

#include "TesteData.moc"
