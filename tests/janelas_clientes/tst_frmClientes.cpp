// The client register as a user drives it: browsing with the counter, the debtor status, new,
// save and delete, the empty register, and what happens when the store refuses a save.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <memory>

#include "AmbienteDeJanela.h"
#include "Fixture.h"
#include "Ganchos.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "SqlDoArmazem.h"
#include "dados/Caminho.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "engine/Recordset.h"
#include "janelas/frmClientes.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"

namespace {

using namespace std::chrono;

// 15 June 2024, mid-morning: "yesterday" is the 14th, "tomorrow" the 16th.
const relogio::Instante kAgora = local_days{2024y / June / 15} + 10h;

// Value tuples in the column order that tresClientes names. The codes are fixed at 1 to 3 because
// the tests look clients up by number.
constexpr const char* kValoresDosTresClientes = R"sql( VALUES
  (1, 'Ana Souza', 'Rua A, 1', 'Recife', 'PE', '50000-000', '81 1111-1111'),
  (2, 'Bruno Lima', 'Rua B, 2', 'Natal', 'RN', '59000-000', '84 2222-2222'),
  (3, 'Carla Dias', 'Rua C, 3', 'Olinda', 'PE', '53000-000', '81 3333-3333');
)sql";
// Joins the insert prefix for this database to the three rows. Code and position in the register
// match, shifted by one: position 0 is client 1. The next client saved is expected to get code 4.
std::string tresClientes(const std::string& banco) {
  return apoio::inserirComCodigo(banco,
                                 "\"tblClientes\" (\"Código\", \"Nome\", \"Endereço\", \"Cidade\", "
                                 "\"Estado\", \"CEP\", \"Telefone\")") +
         kValoresDosTresClientes;
}

// Typed into the box, replacing its selection if any. QTest::keyClicks knows no accented
// letters; those go in as one insertion, as an input method would put them.
void digitar(QLineEdit* caixa, const QString& texto) {
  // Setting focus from code does not select the text, so typing goes in at the cursor. A test that
  // wants the old value replaced calls selectAll() first.
  caixa->setFocus();
  // One accented letter sends the whole string through insert(): "Débora Nunes" goes in at once,
  // "Caruaru" key by key. An empty string counts as plain and types nothing, leaving the selection
  // as it was.
  if (std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x80; }))
    QTest::keyClicks(caixa, texto);
  else
    caixa->insert(texto);
}

template <class T>
T* controle(QWidget* janela, const char* nome) {
  // Searches the whole tree of children by type and object name together. The name is read as
  // UTF-8 because some controls are called, for instance, "cboSituação".
  T* c = janela->findChild<T*>(QString::fromUtf8(nome));
  // qFatal ends the whole run, so a renamed control is reported by name instead of showing up as a
  // null pointer crash in the caller.
  if (!c) qFatal("no control %s", nome);
  return c;
}

}  // namespace

// Drives one real window per test row. A test seeds banco_ with SQL, calls abrir(), works the
// controls, then compares what the window shows with what a direct query on banco_ returns. SQL
// run after abrir() plays the part of another copy of the program.
class tst_frmClientes : public QObject, apoio::AmbienteDeJanela {
  Q_OBJECT
  std::unique_ptr<engine::Database> dbPrincipal_;
  // Built from *dbPrincipal_, so it is declared after it and must be destroyed before it.
  std::unique_ptr<janelas::frmClientes> janela_;

  // The window as the main menu opens it: loaded, shown, activated.
  janelas::frmClientes& abrir() {
    // The tables exist before this point, since tests insert into them first. Call this once per
    // test: a second call would replace the database while the earlier window, built from it, is
    // still alive.
    dbPrincipal_ = engine::OpenDatabase(banco_, dados::definicoesDasTabelas());
    janela_ = std::make_unique<janelas::frmClientes>(*dbPrincipal_);
    janela_->show();
    return *janela_;
  }
  // Needs abrir() first. Moving this control's recordset stands in for the user pressing the
  // navigator's buttons.
  ui::Data& Data1() { return *controle<ui::Data>(janela_.get(), "Data1"); }
  QLineEdit* caixa(const char* nome) { return controle<QLineEdit>(janela_.get(), nome); }
  QString codigoMostrado() { return controle<QLabel>(janela_.get(), "lblCódigo")->text(); }
  // Gives an empty string when no item is selected, so the tests for an empty register check for
  // index -1 instead.
  QString situacaoMostrada() {
    return controle<QComboBox>(janela_.get(), "cboSituação")->currentText();
  }
  void clicar(const char* botao) {
    // The click is delivered before this returns, so its handler and any question it asks are over
    // by then. The answer must therefore be given to respostas_ before the click.
    QTest::mouseClick(controle<QPushButton>(janela_.get(), botao), Qt::LeftButton);
  }
  // Counts through banco_ and not through the window's own database object, so a row that exists
  // just in the window's buffers is not counted.
  std::int64_t contar(const std::string& sql) { return apoio::contarLinhas(banco_, sql); }
  std::int64_t clientesNoBanco() { return contar("SELECT count(*) FROM \"tblClientes\""); }

 private slots:
  void init() {
    abrirAmbiente();
    // The status depends on today's date, so the clock is fixed before a test can open the window.
    ganchos_->relogio(kAgora);
  }
  void cleanup() {
    // ZELMORA_PAUSA_MS keeps each window on screen for a look under a real display.
    if (const int pausa = qEnvironmentVariableIntValue("ZELMORA_PAUSA_MS")) QTest::qWait(pausa);
    // The window goes first because it was built from the database, and the database is closed
    // before the environment that provides its file.
    janela_.reset();
    dbPrincipal_.reset();
    fecharAmbiente();
  }

  // Rows give a control, the object name of its direct parent and its caption. For a label an
  // empty caption means the text is not compared, as with "lblCódigo", which shows data.
  void controles_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("moldura");
    QTest::addColumn<QString>("caption");
    const auto caso = [](const char* nome, const char* moldura, const char* caption) {
      QTest::newRow(nome) << QString::fromUtf8(nome) << QString::fromUtf8(moldura)
                          << QString::fromUtf8(caption);
    };
    caso("PainelProcura", "frmClientes", "Procurar cliente...");
    caso("Label1", "PainelProcura", "Código do cliente:");
    caso("Label2", "PainelProcura", "Nome do cliente:");
    caso("cmdProcurar", "PainelProcura", "&Procurar");
    caso("Data1", "frmClientes", "");
    caso("cmdNovo", "frmClientes", "&Novo");
    caso("cmdAtualizar", "frmClientes", "&Atualizar");
    caso("cmdExcluir", "frmClientes", "&Excluir");
    caso("Frame2", "frmClientes", "Dados do cliente");
    caso("Label3", "Frame2", "Código:");
    caso("lblCódigo", "Frame2", "");
    caso("Label4", "Frame2", "Situação:");
    caso("cboSituação", "Frame2", "");
    caso("Label5", "Frame2", "Nome:");
    caso("txtNome", "Frame2", "");
    caso("Label6", "Frame2", "Endereço:");
    caso("txtEndereço", "Frame2", "");
    caso("Label7", "Frame2", "Cidade:");
    caso("txtCidade", "Frame2", "");
    caso("Label8", "Frame2", "Estado:");
    caso("txtEstado", "Frame2", "");
    caso("Label9", "Frame2", "CEP:");
    caso("txtCEP", "Frame2", "");
    caso("Label10", "Frame2", "Fone:");
    caso("txtTelefone", "Frame2", "");
  }
  void controles() {
    QFETCH(QString, nome);
    QFETCH(QString, moldura);
    QFETCH(QString, caption);
    abrir();
    // Looked up directly and not through controle(), so that an absent control fails its own row
    // and the remaining rows still run.
    const QWidget* c = janela_->findChild<QWidget*>(nome);
    QVERIFY(c);
    QCOMPARE(c->parentWidget()->objectName(), moldura);
    // A label narrower or lower than its size hint would cut its caption, which comparing the text
    // alone cannot show. Text boxes and lists get no further check than name and parent.
    if (const auto* rotulo = qobject_cast<const QLabel*>(c); rotulo && !caption.isEmpty()) {
      QCOMPARE(rotulo->text(), caption);
      QVERIFY2(rotulo->width() >= rotulo->sizeHint().width(), "caption clipped");
      QVERIFY2(rotulo->height() >= rotulo->sizeHint().height(), "caption clipped");
    }
    // Push buttons inside a dialog are auto-default unless told otherwise, and Enter would then
    // press one while the user is typing. text() keeps the "&" of the shortcut, so the expected
    // captions carry it too.
    if (const auto* botao = qobject_cast<const QPushButton*>(c)) {
      QCOMPARE(botao->text(), caption);
      QVERIFY2(!botao->autoDefault() && !botao->isDefault(), "Enter would press it");
    }
    if (const auto* grupo = qobject_cast<const QGroupBox*>(c)) QCOMPARE(grupo->title(), caption);
  }

  // The code 123456789012 is above 2147483647, the largest 32-bit integer, so it shows intact only
  // if it is carried in a wider type. Its twelve digits also test the width of the label.
  void janelaECodigo() {
    apoio::executarSql(banco_,
                       apoio::inserirComCodigo(banco_, "\"tblClientes\" (\"Código\", \"Nome\")") +
                           " VALUES (123456789012, 'X')");
    abrir();
    QCOMPARE(janela_->windowTitle(), QStringLiteral("Cadastro de Clientes"));
    const auto* lblCodigo = controle<QLabel>(janela_.get(), "lblCódigo");
    QCOMPARE(lblCodigo->text(), QStringLiteral("123456789012"));
    QVERIFY2(lblCodigo->width() >= lblCodigo->sizeHint().width(), "code clipped");
    QVERIFY(lblCodigo->font().bold());
    QCOMPARE(lblCodigo->font().pointSizeF(), 8.25);
    QCOMPARE(lblCodigo->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    const auto* cboSituacao = controle<QComboBox>(janela_.get(), "cboSituação");
    // The order matters to situacaoTravada: "Normal" is the second and last item, so Up or Home
    // would switch an unlocked list to "Devedor".
    QCOMPARE(cboSituacao->count(), 2);
    QCOMPARE(cboSituacao->itemText(0), QStringLiteral("Devedor"));
    QCOMPARE(cboSituacao->itemText(1), QStringLiteral("Normal"));
  }

  // The status is the program's to set: clicks, keys and the wheel leave it as it is.
  void situacaoTravada() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    auto* cboSituacao = controle<QComboBox>(janela_.get(), "cboSituação");
    QCOMPARE(cboSituacao->currentText(), QStringLiteral("Normal"));
    // The lock must not come from disabling the list, because ordemDoFoco expects Tab to stop on
    // it.
    QVERIFY(cboSituacao->isEnabled());
    QTest::mouseClick(cboSituacao, Qt::LeftButton);
    QVERIFY(!cboSituacao->view()->isVisible());
    cboSituacao->setFocus();
    // In an ordinary combo box Up and Home go to the first item, D jumps to "Devedor" and F4 opens
    // the list. Alt+Down, sent next, opens it as well.
    for (Qt::Key tecla : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_D, Qt::Key_F4})
      QTest::keyClick(cboSituacao, tecla);
    QTest::keyClick(cboSituacao, Qt::Key_Down, Qt::AltModifier);
    // One notch of the wheel is 120 units. The event is built by hand and sent straight to the
    // list.
    QWheelEvent roda(QPointF(5, 5), cboSituacao->mapToGlobal(QPointF(5, 5)), {}, {0, -120},
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cboSituacao, &roda);
    QVERIFY(!cboSituacao->view()->isVisible());
    QCOMPARE(cboSituacao->currentText(), QStringLiteral("Normal"));
  }

  void ordemDoFoco() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    // Focus moves between widgets only in the active window, and focusWidget() can be null without
    // one, so the test waits for activation before the first Tab.
    QApplication::setActiveWindow(janela_.get());
    QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    // The operator list takes part in the order only while it is enabled.
    caixa("txtCodProc")->setText(QStringLiteral("1"));
    // Both search boxes need text, because with one filled the operator list stays disabled, as
    // procurarPelaJanela shows.
    caixa("txtNomeProc")->setText(QStringLiteral("a"));
    caixa("txtCodProc")->setFocus();
    // The first name is repeated at the end to prove that the order closes into a circle: 15
    // names, reached with 14 Tabs from the starting box.
    const QStringList esperada = {"txtCodProc",   "txtNomeProc", "cmdProcurar", "cboSituação",
                                  "txtNome",      "txtEndereço", "txtCidade",   "txtEstado",
                                  "txtCEP",       "txtTelefone", "cmdNovo",     "cmdExcluir",
                                  "cmdAtualizar", "cboOP",       "txtCodProc"};
    // Each Tab goes to whichever widget holds the focus at that moment, and the full path is
    // compared at the end, so a failure shows where the order first departs.
    QStringList percorrida = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < esperada.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      percorrida << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(percorrida, esperada);
  }

  void contador() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    // The counter starts at 1, while setAbsolutePosition in excluir starts at 0.
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 1 de 3"));
    QCOMPARE(codigoMostrado(), QStringLiteral("1"));
    QCOMPARE(caixa("txtNome")->text(), QStringLiteral("Ana Souza"));
    // The recordset is moved directly, so this also proves that the counter and the boxes follow
    // the recordset itself and not a click on the navigator.
    Data1().Recordset()->MoveLast();
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 3 de 3"));
    QCOMPARE(caixa("txtCidade")->text(), QStringLiteral("Olinda"));
  }

  void situacao_data() {
    QTest::addColumn<QString>("parcelas");  // VALUES rows for client 1
    QTest::addColumn<QString>("esperada");
    const auto caso = [](const char* nome, const char* parcelas, const char* esperada) {
      QTest::newRow(nome) << QString::fromUtf8(parcelas) << QString::fromUtf8(esperada);
    };
    // The first three rows walk across the limit with the clock at 15 June: an open instalment due
    // on the 14th or the 15th makes a debtor, one due on the 16th does not. Due today already
    // counts.
    caso("vencida ontem", "(1, '2024-06-14', 10, FALSE)", "Devedor");
    caso("vence hoje", "(1, '2024-06-15', 10, FALSE)", "Devedor");
    caso("vence amanhã", "(1, '2024-06-16', 10, FALSE)", "Normal");
    caso("todas pagas", "(1, '2024-06-14', 10, TRUE), (1, '2024-05-14', 10, TRUE)", "Normal");
    caso("sem parcelas", "", "Normal");
    // One overdue instalment is enough, wherever it stands. The overdue row is placed in the
    // middle so that looking at just the first or the last would give the wrong status.
    caso("vencida entre outras a vencer",
         "(1, '2024-07-16', 10, FALSE), (1, '2024-06-01', 10, FALSE), (1, '2024-08-16', 10, FALSE)",
         "Devedor");
    // Both conditions must hold for the same instalment. Here one is past due but paid and the
    // other open but not yet due, so taking the date from one and the flag from the other would
    // wrongly give "Devedor".
    caso("paga vencida, aberta a vencer",
         "(1, '2024-06-14', 10, TRUE), (1, '2024-06-16', 10, FALSE)", "Normal");
  }
  void situacao() {
    QFETCH(QString, parcelas);
    QFETCH(QString, esperada);
    apoio::executarSql(banco_, tresClientes(banco_));
    // Another client's overdue instalment must not make client 1 a debtor.
    std::string sql = "INSERT INTO \"tblVencimentos\" VALUES (2, '2024-01-10', 10, FALSE)";
    // The rows extend the same VALUES list. With an empty string the statement holds client 2's
    // row alone, which is the case of a client without instalments.
    if (!parcelas.isEmpty()) sql += ", " + parcelas.toStdString();
    apoio::executarSql(banco_, sql);
    abrir();
    QCOMPARE(codigoMostrado(), QStringLiteral("1"));
    QCOMPARE(situacaoMostrada(), esperada);
  }

  void devedorVoltaANormalDepoisDoPagamento() {
    apoio::executarSql(banco_, tresClientes(banco_));
    apoio::executarSql(banco_,
                       "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-06-14', 10, FALSE)");
    abrir();
    QCOMPARE(situacaoMostrada(), QStringLiteral("Devedor"));
    // Leaving client 1 and coming back is the point of the test: the status must be worked out
    // again on arrival. A status remembered from the first visit would still say "Devedor" after
    // the payment.
    Data1().Recordset()->MoveNext();
    QCOMPARE(situacaoMostrada(), QStringLiteral("Normal"));
    apoio::executarSql(banco_,
                       "UPDATE \"tblVencimentos\" SET \"Pagou\" = TRUE WHERE \"CodCliente\" = 1");
    Data1().Recordset()->MovePrevious();
    QCOMPARE(codigoMostrado(), QStringLiteral("1"));
    QCOMPARE(situacaoMostrada(), QStringLiteral("Normal"));
  }

  void novoClienteGanhaCodigoEEntraNaContagem() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    clicar("cmdNovo");
    QVERIFY(caixa("txtNome")->text().isEmpty());
    QVERIFY(caixa("txtCidade")->text().isEmpty());
    digitar(caixa("txtNome"), QStringLiteral("Débora Nunes"));
    digitar(caixa("txtCidade"), QStringLiteral("Caruaru"));
    clicar("cmdAtualizar");
    // Errors reach the user through the same questions, so an empty list means the save also
    // raised no message.
    QVERIFY(respostas_->perguntas().isEmpty());
    // The saved client stays current: code 4 follows the seeded 3, and the counter shows it in the
    // last place of a register that has grown to 4.
    QCOMPARE(codigoMostrado(), QStringLiteral("4"));
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 4 de 4"));
    QCOMPARE(situacaoMostrada(), QStringLiteral("Normal"));
    QCOMPARE(clientesNoBanco(), 4);
    QCOMPARE(apoio::textoDe(banco_,
                            "SELECT \"Nome\" || '/' || \"Cidade\" FROM \"tblClientes\" WHERE "
                            "\"Código\" = 4"),
             std::string("Débora Nunes/Caruaru"));
  }

  void editarEAtualizarGravaNoMesmoCliente() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    Data1().Recordset()->MoveNext();
    // Without the selection the new city would be added to "Natal" instead of replacing it.
    caixa("txtCidade")->selectAll();
    digitar(caixa("txtCidade"), QStringLiteral("Mossoró"));
    clicar("cmdAtualizar");
    QVERIFY(respostas_->perguntas().isEmpty());
    QCOMPARE(codigoMostrado(), QStringLiteral("2"));
    // The total stays at 3, so the edit did not add a client, and the position stays at 2.
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 2 de 3"));
    QCOMPARE(apoio::textoDe(banco_, "SELECT \"Cidade\" FROM \"tblClientes\" WHERE \"Código\" = 2"),
             std::string("Mossoró"));
  }

  // Nothing begun or typed: no row is written and the client shown stays, even when an
  // earlier save left LastModified pointing at another client.
  void atualizarSemNadaMudadoNaoGravaNada() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    // This save makes client 1 the last one modified. If the later click on "&Atualizar" went back
    // to that client, the code shown would be 1 and not 2.
    digitar(caixa("txtEstado"), QStringLiteral("X"));
    clicar("cmdAtualizar");
    Data1().Recordset()->MoveNext();
    apoio::executarSql(
        banco_, "UPDATE \"tblClientes\" SET \"Cidade\" = 'Mudada fora' WHERE \"Código\" = 2");
    // The boxes still hold "Natal", loaded before the outside change, but nothing was typed into
    // them, so the click must leave the row alone.
    clicar("cmdAtualizar");
    QVERIFY(respostas_->perguntas().isEmpty());
    QCOMPARE(codigoMostrado(), QStringLiteral("2"));
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 2 de 3"));
    QCOMPARE(clientesNoBanco(), 3);
    // Rewriting the row from the boxes would have put the old city back.
    QCOMPARE(apoio::textoDe(banco_, "SELECT \"Cidade\" FROM \"tblClientes\" WHERE \"Código\" = 2"),
             std::string("Mudada fora"));
  }

  // "&Novo" right after typing into a client keeps what was typed in that client's row.
  void novoDepoisDeDigitarGravaOQueFoiDigitado() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    caixa("txtCidade")->selectAll();
    digitar(caixa("txtCidade"), QStringLiteral("Garanhuns"));
    clicar("cmdNovo");
    QVERIFY(respostas_->perguntas().isEmpty());
    // Empty boxes show that the new client did begin; the query that follows shows that the edit
    // was saved on the way there.
    QVERIFY(caixa("txtCidade")->text().isEmpty());
    QCOMPARE(apoio::textoDe(banco_, "SELECT \"Cidade\" FROM \"tblClientes\" WHERE \"Código\" = 1"),
             std::string("Garanhuns"));
  }

  // After a deletion the next client moves into the freed position. Deleting position 1 of clients
  // 1, 2, 3 leaves 1, 3, so code 3 is shown as "Registro 2 de 2". Deleting position 2 leaves
  // nothing after it, and the new last client, code 2, becomes current.
  void excluir_data() {
    QTest::addColumn<int>("posicao");  // the client to delete, 0-based
    QTest::addColumn<ui::Resposta>("resposta");
    QTest::addColumn<QString>("codigoDepois");
    QTest::addColumn<QString>("contadorDepois");
    QTest::addColumn<int>("clientesDepois");
    QTest::newRow("Não deixa tudo como estava") << 1 << ui::Resposta::No << "2"
                                                << "Registro 2 de 3" << 3;
    QTest::newRow("o do meio: o seguinte fica atual") << 1 << ui::Resposta::Yes << "3"
                                                      << "Registro 2 de 2" << 2;
    QTest::newRow("o primeiro: o seguinte fica atual") << 0 << ui::Resposta::Yes << "2"
                                                       << "Registro 1 de 2" << 2;
    QTest::newRow("o último: o novo último fica atual") << 2 << ui::Resposta::Yes << "2"
                                                        << "Registro 2 de 2" << 2;
  }
  void excluir() {
    QFETCH(int, posicao);
    QFETCH(ui::Resposta, resposta);
    QFETCH(QString, codigoDepois);
    QFETCH(QString, contadorDepois);
    QFETCH(int, clientesDepois);
    apoio::executarSql(banco_, tresClientes(banco_));
    // One instalment per client, so a deletion that also removed instalments would lower the final
    // count below 3.
    apoio::executarSql(banco_,
                       "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-07-01', 10, FALSE), "
                       "(2, '2024-07-01', 10, FALSE), (3, '2024-07-01', 10, FALSE)");
    abrir();
    // Positions start at 0: posicao 1 selects the client with code 2.
    Data1().Recordset()->setAbsolutePosition(posicao);
    respostas_->responder(resposta);
    clicar("cmdExcluir");

    QCOMPARE(respostas_->perguntas().size(), 1);
    const ui::Pergunta& pergunta = respostas_->perguntas().front();
    QCOMPARE(pergunta.texto, QStringLiteral("Confirma a exclusão do registro?"));
    QCOMPARE(pergunta.titulo, QStringLiteral("Exclusão"));
    QCOMPARE(pergunta.botoes, ui::Botoes::YesNo);
    QCOMPARE(pergunta.icone, ui::Icone::Pergunta);
    QCOMPARE(codigoMostrado(), codigoDepois);
    // The expected name is read from the row of the code just checked, so the label and the box
    // must belong to the same client.
    QCOMPARE(caixa("txtNome")->text(),
             QString::fromStdString(
                 apoio::textoDe(banco_, "SELECT \"Nome\" FROM \"tblClientes\" WHERE \"Código\" = " +
                                            codigoDepois.toStdString())));
    QCOMPARE(Data1().Caption(), contadorDepois);
    QCOMPARE(clientesNoBanco(), clientesDepois);
    // A deleted client's instalments stay behind.
    QCOMPARE(contar("SELECT count(*) FROM \"tblVencimentos\""), 3);
  }

  // Instalments left by a deleted client must never pass to a new one.
  void codigoDeClienteExcluidoNaoVolta() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    // The client with the highest code is the one to delete. A rule of "highest code plus one"
    // would then give 3 again; deleting client 1 or 2 would not reveal it.
    Data1().Recordset()->MoveLast();
    respostas_->responder(ui::Resposta::Yes);
    clicar("cmdExcluir");
    clicar("cmdNovo");
    digitar(caixa("txtNome"), QStringLiteral("Elisa"));
    clicar("cmdAtualizar");
    QCOMPARE(codigoMostrado(), QStringLiteral("4"));
    QCOMPARE(contar("SELECT count(*) FROM \"tblClientes\" WHERE \"Código\" = 3"), 0);
  }

  void excluirOUnicoCliente() {
    // No code is given, so the database assigns one. The instalment below counts on it being 1,
    // and the "Devedor" check after opening confirms it.
    apoio::executarSql(banco_, "INSERT INTO \"tblClientes\" (\"Nome\") VALUES ('Só Um')");
    apoio::executarSql(banco_,
                       "INSERT INTO \"tblVencimentos\" VALUES (1, '2024-06-01', 10, FALSE)");
    abrir();
    QCOMPARE(situacaoMostrada(), QStringLiteral("Devedor"));
    respostas_->responder(ui::Resposta::Yes);
    clicar("cmdExcluir");
    QCOMPARE(respostas_->perguntas().size(), 1);  // the question, no error
    QCOMPARE(clientesNoBanco(), 0);
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 0 de 0"));
    QVERIFY(codigoMostrado().isEmpty());
    QVERIFY(caixa("txtNome")->text().isEmpty());
    // Index -1 means that neither "Devedor" nor "Normal" is selected: with no client there is no
    // status to show.
    QCOMPARE(controle<QComboBox>(janela_.get(), "cboSituação")->currentIndex(), -1);
  }

  void cadastroVazio() {
    abrir();
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 0 de 0"));
    QVERIFY(codigoMostrado().isEmpty());
    for (const char* nome :
         {"txtNome", "txtEndereço", "txtCidade", "txtEstado", "txtCEP", "txtTelefone"})
      QVERIFY(caixa(nome)->text().isEmpty());
    QCOMPARE(controle<QComboBox>(janela_.get(), "cboSituação")->currentIndex(), -1);
    // With no current record and nothing typed, saving and deleting do nothing and ask nothing,
    // not even the confirmation.
    clicar("cmdAtualizar");
    clicar("cmdExcluir");
    QVERIFY(respostas_->perguntas().isEmpty());

    // The empty register must still be usable: the first client saved gets code 1, and the status
    // goes from no selection to "Normal".
    clicar("cmdNovo");
    digitar(caixa("txtNome"), QStringLiteral("Primeiro"));
    clicar("cmdAtualizar");
    QVERIFY(respostas_->perguntas().isEmpty());
    QCOMPARE(codigoMostrado(), QStringLiteral("1"));
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 1 de 1"));
    QCOMPARE(situacaoMostrada(), QStringLiteral("Normal"));
  }

  // A new client not yet saved exists only in the window: "deleting" it drops it, and the
  // client shown before comes back untouched.
  void excluirDuranteNovoCancelaONovo() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    // Starting from client 2 tells a return to the client shown before apart from a simple jump to
    // the first one.
    Data1().Recordset()->MoveNext();
    clicar("cmdNovo");
    digitar(caixa("txtNome"), QStringLiteral("Desistente"));
    respostas_->responder(ui::Resposta::Yes);
    clicar("cmdExcluir");
    // The unsaved client gets the same confirmation as a stored one, and answering "Yes" discards
    // it.
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(respostas_->perguntas().front().titulo, QStringLiteral("Exclusão"));
    QCOMPARE(clientesNoBanco(), 3);
    QCOMPARE(codigoMostrado(), QStringLiteral("2"));
    QCOMPARE(caixa("txtNome")->text(), QStringLiteral("Bruno Lima"));
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 2 de 3"));
    // Guards the row of the client that was current when "&Novo" was clicked: it must be neither
    // deleted nor overwritten with "Desistente".
    QCOMPARE(apoio::textoDe(banco_, "SELECT \"Nome\" FROM \"tblClientes\" WHERE \"Código\" = 2"),
             std::string("Bruno Lima"));
    QCOMPARE(contar("SELECT count(*) FROM \"tblClientes\" WHERE \"Nome\" = 'Desistente'"), 0);
  }

  // Closing writes what was typed, as a move of the navigator would: into the client shown,
  // or as the new client begun with "&Novo".
  void fecharDepoisDeDigitarGrava_data() {
    QTest::addColumn<bool>("clienteNovo");
    QTest::addColumn<int>("clientesDepois");
    QTest::newRow("cliente existente") << false << 3;
    QTest::newRow("cliente novo") << true << 4;
  }
  void fecharDepoisDeDigitarGrava() {
    QFETCH(bool, clienteNovo);
    QFETCH(int, clientesDepois);
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    if (clienteNovo) clicar("cmdNovo");
    // Replaces the seeded "81 1111-1111" of client 1. In a new client the box is already empty,
    // and the phone is then the one field typed, which is enough for the client to be saved.
    caixa("txtTelefone")->selectAll();
    digitar(caixa("txtTelefone"), QStringLiteral("81 9999-0000"));
    // close() returns true only when the window accepts it, so this also shows that the save did
    // not hold the window open.
    QVERIFY(janela_->close());
    QCOMPARE(clientesNoBanco(), clientesDepois);
    const std::string codigo = clienteNovo ? "4" : "1";
    QCOMPARE(apoio::textoDe(
                 banco_, "SELECT \"Telefone\" FROM \"tblClientes\" WHERE \"Código\" = " + codigo),
             std::string("81 9999-0000"));
  }

  // Another copy of the program deleted the client meanwhile: the engine's message is shown
  // and, as the user chose to keep editing, what they typed is still there.
  void erroDoMotorMostraAMensagemEGuardaOTexto() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    // Done after abrir(), so the window still shows a client whose row is gone by the time of the
    // save.
    apoio::executarSql(banco_, "DELETE FROM \"tblClientes\" WHERE \"Código\" = 1");
    caixa("txtNome")->selectAll();
    digitar(caixa("txtNome"), QStringLiteral("Ana Souza Filha"));
    // "Yes" here answers whether to continue editing, not whether to delete, which is why the
    // window and the text are expected to remain.
    respostas_->responder(ui::Resposta::Yes);
    clicar("cmdAtualizar");
    QCOMPARE(respostas_->perguntas().size(), 1);
    // Checks that some explanation is given without fixing its wording.
    QVERIFY(!respostas_->perguntas().front().texto.isEmpty());
    QVERIFY(janela_->isVisible());
    QCOMPARE(caixa("txtNome")->text(), QStringLiteral("Ana Souza Filha"));
  }

  void enterNaoApertaBotao() {
    apoio::executarSql(banco_, tresClientes(banco_));
    abrir();
    auto* cmdExcluir = controle<QPushButton>(janela_.get(), "cmdExcluir");
    // With the focus on this button a press would be noticed at once, because it asks for
    // confirmation. Return and the keypad's Enter are separate keys, so both are tried, and Escape
    // must not close the window.
    cmdExcluir->setFocus();
    QTest::keyClick(cmdExcluir, Qt::Key_Return);
    QTest::keyClick(cmdExcluir, Qt::Key_Enter);
    QTest::keyClick(cmdExcluir, Qt::Key_Escape);
    QVERIFY(respostas_->perguntas().isEmpty());
    QVERIFY(janela_->isVisible());
  }

  // The panel is wired to this window's handlers: typing enables the operator list and
  // "&Procurar" moves the register, counter and status included.
  void procurarPelaJanela() {
    apoio::executarSql(banco_, tresClientes(banco_));
    apoio::executarSql(banco_,
                       "INSERT INTO \"tblVencimentos\" VALUES (3, '2024-06-01', 10, FALSE)");
    abrir();
    auto* cboOP = controle<QComboBox>(janela_.get(), "cboOP");
    QCOMPARE(cboOP->currentText(), QStringLiteral("OR"));
    // Upper case and just the surname: the search must ignore case and match part of a name to
    // find "Carla Dias".
    digitar(caixa("txtNomeProc"), QStringLiteral("DIAS"));
    QVERIFY(!cboOP->isEnabled());
    // No client has code 9. Under "OR" the name alone decides, so client 3 is found even though
    // the code matches nobody.
    digitar(caixa("txtCodProc"), QStringLiteral("9"));
    QVERIFY(cboOP->isEnabled());
    clicar("cmdProcurar");
    QVERIFY(respostas_->perguntas().isEmpty());
    QCOMPARE(codigoMostrado(), QStringLiteral("3"));
    QCOMPARE(Data1().Caption(), QStringLiteral("Registro 3 de 3"));
    QCOMPARE(situacaoMostrada(), QStringLiteral("Devedor"));

    // Under "AND" the same two criteria match no client. The user gets one message and the
    // register stays on client 3.
    cboOP->setCurrentIndex(cboOP->findText(QStringLiteral("AND")));
    clicar("cmdProcurar");
    QCOMPARE(respostas_->perguntas().size(), 1);
    QCOMPARE(codigoMostrado(), QStringLiteral("3"));
  }
};

// The class is declared in a .cpp file, so the generated .moc has to be included after it for its
// slots to be known to the test runner.
ZELMORA_QTEST_MAIN(tst_frmClientes)
#include "tst_frmClientes.moc"
