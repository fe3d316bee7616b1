/*
 * Tests the life of a working window: loading, opening its navigators, activation, saving on close
 * and the handling of Enter and Escape. A small form records its events in a list, so a test can
 * compare their order. Form_Load supplies the database and table, which means the navigators can
 * open only after it has run. Closing tests change the bound box and then read the file to see
 * whether the text was saved.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "Fixture.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "ui/Data.h"
#include "ui/Form.h"
#include "ui/Vinculo.h"

namespace {

// A working window that writes down what ran, in order.
class frmTeste : public ui::Form {
 public:
  // The widgets come from the member initialisers below, so they already exist when this body
  // names and connects them.
  explicit frmTeste(std::string banco) : banco_(std::move(banco)) {
    Data1->setObjectName(QStringLiteral("Data1"));
    txtNome->setObjectName(QStringLiteral("txtNome"));
    cmdNovo->setObjectName(QStringLiteral("cmdNovo"));
    ui::vincular(txtNome, QStringLiteral("Data1"), QStringLiteral("Nome"));
    connect(Data1, &ui::Data::Reposition, this,
            [this] { eventos << QStringLiteral("Data1_Reposition ") + txtNome->text(); });
    connect(cmdNovo, &QPushButton::clicked, this, [this] { eventos << QStringLiteral("cmdNovo"); });
  }

  QString codigoAtual() const {
    return QString::number(Data1->Recordset()->Field("Código").toInt().value_or(0));
  }

  QStringList eventos;
  bool falharNoLoad = false;
  ui::Data* Data1 = new ui::Data(this);
  QLineEdit* txtNome = new QLineEdit(this);
  QPushButton* cmdNovo = new QPushButton(QStringLiteral("&Novo"), this);

 protected:
  void Form_Load() override {
    // Records a different text if the navigator is already open, so a wrong order shows up in the
    // event list.
    eventos << (Data1->Recordset() ? QStringLiteral("Form_Load já aberto")
                                   : QStringLiteral("Form_Load"));
    Data1->setDatabaseName(QString::fromStdString(banco_));
    Data1->setRecordSource(QStringLiteral("tblClientes"));
    // Thrown after the source is set, so the failure is in the window's own code and not in a
    // navigator without a source.
    if (falharNoLoad) throw std::runtime_error("falha no Form_Load");
  }
  void Form_Activate() override { eventos << QStringLiteral("Form_Activate"); }

 private:
  std::string banco_;
};

}  // namespace

class TesteForm : public QObject {
  Q_OBJECT
  std::unique_ptr<apoio::PastaTemporaria> pasta;
  std::string banco;

  std::string nomeNoArquivo(int codigo) const {
    return apoio::textoDe(
        banco, "SELECT Nome FROM tblClientes WHERE \"Código\" = " + std::to_string(codigo));
  }

 private slots:
  void init() {
    pasta = std::make_unique<apoio::PastaTemporaria>();
    banco = apoio::criarBancoVazio(*pasta);
    apoio::executarSql(banco, "INSERT INTO tblClientes (Nome) VALUES ('Ana'), ('Bia');");
  }
  // Each test holds its window as a local variable, so the window is already destroyed when the
  // folder is released.
  void cleanup() { pasta.reset(); }

  void loadDepoisNavegadoresDepoisActivate() {
    frmTeste janela(banco);
    janela.show();
    QCOMPARE(janela.eventos,
             (QStringList{QStringLiteral("Form_Load"), QStringLiteral("Data1_Reposition Ana"),
                          QStringLiteral("Form_Activate")}));
    janela.hide();
    janela.show();
    // Showing again adds one event to the first three: Form_Load and the opening are not repeated,
    // only Form_Activate.
    QCOMPARE(janela.eventos.size(), 4);
    QCOMPARE(janela.eventos.last(), QStringLiteral("Form_Activate"));
  }

  // As in the instalment windows: Data1's Reposition points Data2 at the current client.
  void segundoNavegadorAbertoPeloPrimeiroNaoReabre() {
    frmTeste janela(banco);
    auto* Data2 = new ui::Data(&janela);
    Data2->setObjectName(QStringLiteral("Data2"));
    // This runs while Data1 is being opened by the form, and its Refresh opens Data2 early.
    QObject::connect(janela.Data1, &ui::Data::Reposition, &janela, [&] {
      Data2->setDatabaseName(QString::fromStdString(banco));
      Data2->setRecordSource(QStringLiteral("SELECT * FROM tblVencimentos WHERE CodCliente = ") +
                             janela.codigoAtual());
      Data2->Refresh();
    });
    QSignalSpy data2Reposition(Data2, &ui::Data::Reposition);
    janela.show();
    // The form must notice that Data2 is already open and pass over it; a second opening would
    // make this 2. The one signal comes even though tblVencimentos has no rows.
    QCOMPARE(data2Reposition.count(), 1);
  }

  void loadExplicitoSoUmaVez() {
    frmTeste janela(banco);
    // Load runs Form_Load and opens the navigators without showing the window, hence no
    // Form_Activate. The second call adds nothing.
    janela.Load();
    janela.Load();
    QCOMPARE(janela.eventos,
             (QStringList{QStringLiteral("Form_Load"), QStringLiteral("Data1_Reposition Ana")}));
    QVERIFY(!janela.isVisible());
  }

  void erroNoLoadEMostradoEAJanelaSegue() {
    apoio::RespondedorDeTeste respondedor;
    frmTeste janela(banco);
    janela.falharNoLoad = true;
    janela.show();
    // The exception does not escape from show(): its text is put to the user once, and the window
    // still appears and is activated.
    QCOMPARE(respondedor.perguntas().size(), 1);
    QCOMPARE(respondedor.perguntas().front().texto, QStringLiteral("falha no Form_Load"));
    QVERIFY(janela.isVisible());
    QCOMPARE(janela.eventos.last(), QStringLiteral("Form_Activate"));
  }

  void fecharGravaOTextoDigitado() {
    frmTeste janela(banco);
    janela.show();
    // Set by code with the focus elsewhere or nowhere, so saving on close can't depend on the box
    // losing focus.
    janela.txtNome->setText(QStringLiteral("Ana Maria"));
    QVERIFY(janela.close());
    QCOMPARE(nomeNoArquivo(1), std::string("Ana Maria"));
  }

  void rejectTambemGrava() {
    frmTeste janela(banco);
    janela.show();
    janela.txtNome->setText(QStringLiteral("Ana Rita"));
    // reject is another way out of the window and must save the text just as close does.
    janela.reject();
    QVERIFY(!janela.isVisible());
    QCOMPARE(nomeNoArquivo(1), std::string("Ana Rita"));
  }

  // The row was deleted by another copy: the text can never be saved. The user is told why
  // and either keeps editing in the open window or drops the text and the window closes.
  void falhaAoGravarPerguntaSeContinua() {
    apoio::RespondedorDeTeste respondedor;
    frmTeste janela(banco);
    janela.show();
    apoio::executarSql(banco, "DELETE FROM tblClientes WHERE \"Código\" = 1;");
    janela.txtNome->setText(QStringLiteral("Ana Sofia"));
    // Set before close, which asks the question and waits for the answer before it returns. With
    // Yes it returns false and the window stays open with the text.
    respondedor.responder(ui::Resposta::Yes);
    QVERIFY(!janela.close());
    QVERIFY(janela.isVisible());
    QCOMPARE(janela.txtNome->text(), QStringLiteral("Ana Sofia"));
    QCOMPARE(respondedor.perguntas().size(), 1);
    const ui::Pergunta& pergunta = respondedor.perguntas().front();
    QCOMPARE(pergunta.botoes, ui::Botoes::YesNo);
    QVERIFY2(pergunta.texto.contains(QStringLiteral("excluído por outro usuário")) &&
                 pergunta.texto.contains(QStringLiteral("continuar editando")),
             qPrintable(pergunta.texto));

    respondedor.responder(ui::Resposta::No);
    QVERIFY(janela.close());
    // Two in total: the second close asks again, since the text was still unsaved.
    QCOMPARE(respondedor.perguntas().size(), 2);
    // Only Bia is left, so the dropped text was not added as a new row in place of the deleted
    // one.
    QCOMPARE(apoio::textoDe(banco, "SELECT group_concat(Nome) FROM tblClientes"), "Bia");
  }

  // Enter and Escape are tried with the focus in the text box and on the button itself; neither
  // key may click the button or close the window.
  void enterEEscapeNaoApertamNada_data() {
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("focoNoBotao");
    QTest::newRow("Enter na caixa de texto") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter do teclado numérico") << int(Qt::Key_Enter) << false;
    QTest::newRow("Escape na caixa de texto") << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter no botão") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape no botão") << int(Qt::Key_Escape) << true;
  }
  void enterEEscapeNaoApertamNada() {
    QFETCH(int, tecla);
    QFETCH(bool, focoNoBotao);
    frmTeste janela(banco);
    janela.show();
    // Keys are sent only once the window is on screen, so that the focus set below can take
    // effect.
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QWidget* foco = focoNoBotao ? static_cast<QWidget*>(janela.cmdNovo) : janela.txtNome;
    foco->setFocus();
    QTest::keyClick(foco, static_cast<Qt::Key>(tecla));
    QVERIFY(janela.isVisible());
    QVERIFY(!janela.eventos.contains(QStringLiteral("cmdNovo")));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then click
    // it. frmTeste sets neither flag itself, so this checks what the base form leaves in place.
    QVERIFY(!janela.cmdNovo->autoDefault());
    QVERIFY(!janela.cmdNovo->isDefault());
  }
};

ZELMORA_QTEST_MAIN(TesteForm)
#include "TesteForm.moc"
