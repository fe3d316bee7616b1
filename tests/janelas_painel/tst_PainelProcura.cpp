// The search panel over a real navigator: which client each state of the panel finds, and that
// nothing typed into either box can change what the search does.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "Fixture.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "SqlDoArmazem.h"
#include "engine/Recordset.h"
#include "janelas/PainelProcura.h"
#include "ui/Data.h"
#include "ui/EstadoDoArquivo.h"

namespace {

// Ordered by code, as the navigator reads them. Client 1 has no name, so an empty search
// starts at client 2; client 8 is current before every search.
constexpr const char* kValoresDosClientes = R"sql( VALUES
  (1, NULL),
  (2, 'JOÃO DA SILVA'),
  (3, 'Maria D''Ávila'),
  (4, 'CONCEIÇÃO PEREIRA'),
  (5, 'Loja 100% Certa'),
  (6, 'Pedro_Souza'),
  (7, 'Ateliê * ? [Arte]'),
  (8, 'Zé Ninguém');
)sql";
// Puts explicit codes in the insert, because the tests name clients by code. The values text
// begins with a space, which keeps it apart from the column list before it.
std::string clientes(const std::string& banco) {
  return apoio::inserirComCodigo(banco, "\"tblClientes\" (\"Código\", \"Nome\")") +
         kValoresDosClientes;
}
// Must stay the highest code in kValoresDosClientes, since procurar expects the navigator to
// remain there after a failed search.
constexpr qint64 kUltimoCliente = 8;
// Means "nothing found" in the data rows and is also what clienteAtual gives for an empty code. It
// works because no client has code 0.
constexpr qint64 kNenhum = 0;

// What a window gives the panel: a client navigator named Data1 and the panel's two Change
// handlers wired to the operator rule.
class JanelaComPainel : public QWidget {
 public:
  // The navigator gets its file and its table before Refresh, which comes last so that it reads
  // the records with everything in place. Both boxes call the same atualizarOperador, as the
  // operator depends on the two together.
  explicit JanelaComPainel(const std::string& banco) {
    painel = new janelas::PainelProcura(this);
    painel->posicionar(240, 120);
    Data1 = new ui::Data(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setDatabaseName(QString::fromStdString(banco));
    Data1->setRecordSource(QStringLiteral("tblClientes"));
    painel->preencherOperadores();
    connect(painel->txtCodProc, &QLineEdit::textChanged, this,
            [this] { painel->atualizarOperador(); });
    connect(painel->txtNomeProc, &QLineEdit::textChanged, this,
            [this] { painel->atualizarOperador(); });
    Data1->Refresh();
  }
  qint64 clienteAtual() const {
    return Data1->Recordset()->Field("Código").toInt().value_or(kNenhum);
  }

  // Plain pointers, because both objects are created with this window as parent and Qt deletes
  // them along with it.
  janelas::PainelProcura* painel;
  ui::Data* Data1;
};

// Turns the literals into QString, the type declared for the columns; Qt Test requires the values
// of a row to match the column types exactly.
void casoDeOperador(const char* caso, const char* codigo, const char* nome, bool habilitado) {
  QTest::newRow(caso) << QString::fromUtf8(codigo) << QString::fromUtf8(nome) << habilitado;
}

// An empty operador means the list is left alone; encontrado is the code expected, or kNenhum when
// the search must end in the message.
void casoDeBusca(const char* caso, const char* codigo, const char* nome, const char* operador,
                 qint64 encontrado) {
  QTest::newRow(caso) << QString::fromUtf8(codigo) << QString::fromUtf8(nome)
                      << QString::fromUtf8(operador) << encontrado;
}

}  // namespace

// Every test and every data row gets a new folder, database, responder and window, so operators
// chosen or clients deleted in one case do not reach the next.
class tst_PainelProcura : public QObject {
  Q_OBJECT
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::unique_ptr<apoio::RespondedorDeTeste> respondedor_;
  std::unique_ptr<JanelaComPainel> janela_;

 private slots:
  // The database is filled before the window is built, because the window's constructor already
  // reads it. The responder is in place by then too, so messages are kept for the checks.
  void init() {
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    const std::string banco = apoio::criarBancoVazio(*pasta_);
    apoio::executarSql(banco, clientes(banco));
    respondedor_ = std::make_unique<apoio::RespondedorDeTeste>();
    janela_ = std::make_unique<JanelaComPainel>(banco);
  }
  // Reverse order of init: the window, whose navigator uses the database, goes before the folder
  // that holds it.
  void cleanup() {
    janela_.reset();
    respondedor_.reset();
    pasta_.reset();
  }

  void estadoInicial() {
    const janelas::PainelProcura& p = *janela_->painel;
    QCOMPARE(p.title(), QStringLiteral("Procurar cliente..."));
    QCOMPARE(p.Label1->text(), QStringLiteral("Código do cliente:"));
    QCOMPARE(p.Label2->text(), QStringLiteral("Nome do cliente:"));
    QCOMPARE(p.cmdProcurar->text(), QStringLiteral("&Procurar"));
    QVERIFY(p.cmdProcurar->isEnabled());
    QVERIFY(p.txtCodProc->text().isEmpty());
    QVERIFY(p.txtNomeProc->text().isEmpty());
    QVERIFY(!p.cboOP->isEditable());
    // Both boxes are empty, so there is nothing for the operator to combine.
    QVERIFY(!p.cboOP->isEnabled());
    QCOMPARE(p.cboOP->count(), 2);
    QCOMPARE(p.cboOP->itemText(0), QStringLiteral("OR"));
    QCOMPARE(p.cboOP->itemText(1), QStringLiteral("AND"));
    QCOMPARE(p.cboOP->currentText(), QStringLiteral("OR"));
    // A label narrower than its size hint would cut the caption, which can happen when the font
    // changes.
    for (const QLabel* rotulo : {p.Label1, p.Label2})
      QVERIFY2(rotulo->width() >= rotulo->sizeHint().width(), "caption clipped");
  }

  // The operator is enabled only when both boxes have text, and a single space counts as text: the
  // boxes are not trimmed for this rule.
  void operadorHabilitado_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("habilitado");
    casoDeOperador("nenhuma caixa", "", "", false);
    casoDeOperador("só o código", "12", "", false);
    casoDeOperador("só o nome", "", "silva", false);
    casoDeOperador("as duas", "12", "silva", true);
    casoDeOperador("espaço no código", " ", "silva", true);
    casoDeOperador("espaço nas duas", " ", " ", true);
  }
  void operadorHabilitado() {
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(bool, habilitado);
    // Types key by key, so the handlers run as they would for a user. An empty string types
    // nothing and leaves the box as it was created.
    QTest::keyClicks(janela_->painel->txtCodProc, codigo);
    QTest::keyClicks(janela_->painel->txtNomeProc, nome);
    QCOMPARE(janela_->painel->cboOP->isEnabled(), habilitado);
  }

  // Clearing either box disables the list again without losing the operator chosen.
  void limparUmaCaixaDesabilitaEGuardaAEscolha() {
    janelas::PainelProcura& p = *janela_->painel;
    // The first pass clears the code and the second the name, so each box is shown to disable the
    // list by itself.
    for (QLineEdit* limpa : {p.txtCodProc, p.txtNomeProc}) {
      p.txtCodProc->setText(QStringLiteral("3"));
      p.txtNomeProc->setText(QStringLiteral("maria"));
      QVERIFY(p.cboOP->isEnabled());
      p.cboOP->setCurrentIndex(1);
      limpa->clear();
      QVERIFY(!p.cboOP->isEnabled());
      QCOMPARE(p.cboOP->currentText(), QStringLiteral("AND"));
      // The "3" may land in the name box; what matters here is that the box is no longer empty.
      limpa->setText(QStringLiteral("3"));
      QVERIFY(p.cboOP->isEnabled());
      QCOMPARE(p.cboOP->currentText(), QStringLiteral("AND"));
    }
  }

  void procurar_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<qint64>("encontrado");

    casoDeBusca("código", "4", "", "", qint64(4));
    // The code is trimmed before it is read, unlike the name, where the space in "silva " counts
    // and finds nothing.
    casoDeBusca("código entre espaços", "  4 ", "", "", qint64(4));
    casoDeBusca("código inexistente", "99", "", "", kNenhum);
    casoDeBusca("código com letras", "4a", "", "", kNenhum);
    casoDeBusca("código com operador", "1 OR 1=1", "", "", kNenhum);
    // This is 2 to the power 63, one more than the largest signed 64-bit integer. It must find
    // nothing rather than wrap round or raise an error.
    casoDeBusca("código além do campo", "9223372036854775808", "", "", kNenhum);
    // A code of spaces is a code that matches nobody, not an empty box: with both boxes empty the
    // search would find client 2.
    casoDeBusca("código só de espaços", " ", "", "", kNenhum);

    casoDeBusca("parte do nome", "", "silva", "", qint64(2));
    // The stored name is JOÃO in capitals, so ignoring case has to cover accented letters as well
    // as plain ones.
    casoDeBusca("maiúsculas acentuadas: joão", "", "joão", "", qint64(2));
    casoDeBusca("maiúsculas acentuadas: conceição", "", "conceição", "", qint64(4));
    casoDeBusca("apóstrofo", "", "D'Ávila", "", qint64(3));
    casoDeBusca("apóstrofo, minúsculas", "", "d'ávila", "", qint64(3));
    // Each of these characters appears in one name only. Were % taken as a wildcard, it would
    // match every name and stop at client 2 instead of 5; the same goes for the others below.
    casoDeBusca("%", "", "%", "", qint64(5));
    casoDeBusca("_", "", "_", "", qint64(6));
    casoDeBusca("*", "", "*", "", qint64(7));
    casoDeBusca("?", "", "?", "", qint64(7));
    casoDeBusca("[", "", "[", "", qint64(7));
    casoDeBusca("aspas e operador no nome", "", "' OR '1'='1", "", kNenhum);
    casoDeBusca("espaço no fim do nome conta", "", "silva ", "", kNenhum);
    casoDeBusca("nome inexistente", "", "xyz", "", kNenhum);
    casoDeBusca("as duas vazias: o primeiro com nome", "", "", "", qint64(2));

    casoDeBusca("OR: pelo código", "3", "xyz", "OR", qint64(3));
    casoDeBusca("OR: pelo nome", "99", "pereira", "OR", qint64(4));
    // Code 6 and the name of client 2 both match, and the lower code wins because records are read
    // in code order, not code box first.
    casoDeBusca("OR: o primeiro na ordem", "6", "silva", "OR", qint64(2));
    // An invalid code counts as matching nobody: under OR the name can still find its client,
    // while under AND, as in the last row, the search fails.
    casoDeBusca("OR: código inválido, nome acha", "1 OR 1=1", "pereira", "OR", qint64(4));
    casoDeBusca("OR: nenhum dos dois", "99", "xyz", "OR", kNenhum);
    casoDeBusca("AND: os dois conferem", "4", "conceição", "AND", qint64(4));
    casoDeBusca("AND: o nome não confere", "2", "pereira", "AND", kNenhum);
    casoDeBusca("AND: código inválido", "abc", "silva", "AND", kNenhum);
  }
  void procurar() {
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, operador);
    QFETCH(qint64, encontrado);
    janelas::PainelProcura& p = *janela_->painel;
    p.txtCodProc->setText(codigo);
    p.txtNomeProc->setText(nome);
    // Rows with an operator fill both boxes, and setText has already run the handlers, so the list
    // must be enabled by now.
    if (!operador.isEmpty()) {
      QVERIFY(p.cboOP->isEnabled());
      p.cboOP->setCurrentIndex(p.cboOP->findText(operador));
    }
    // Starts from client 8, which no row expects to find, so a successful search has to move. The
    // spy is created afterwards and does not count this move.
    janela_->Data1->Recordset()->MoveLast();
    QSignalSpy reposicoes(janela_->Data1, &ui::Data::Reposition);

    p.procurar(*janela_->Data1);

    if (encontrado != kNenhum) {
      QCOMPARE(janela_->clienteAtual(), encontrado);
      QVERIFY(respondedor_->perguntas().isEmpty());
      // The search must announce its move, as whatever shows the client is updated by Reposition.
      QVERIFY(!reposicoes.isEmpty());
      return;
    }
    // A failed search leaves the user on the client they were viewing, with a single message.
    QCOMPARE(janela_->clienteAtual(), kUltimoCliente);
    QCOMPARE(respondedor_->perguntas().size(), 1);
    const ui::Pergunta& aviso = respondedor_->perguntas().front();
    QCOMPARE(aviso.texto,
             QStringLiteral("Não foi encontrado nenhum cliente com os dados passados!"));
    QCOMPARE(aviso.titulo, QStringLiteral("Zelmora"));
    QCOMPARE(aviso.botoes, ui::Botoes::OK);
    QCOMPARE(aviso.icone, ui::Icone::Informacao);
  }

  // An empty register: every search ends in the message, none in an error.
  void naoAchaNadaNumCadastroVazio() {
    apoio::executarSql(janela_->Data1->DatabaseName().toStdString(), "DELETE FROM \"tblClientes\"");
    // The rows were deleted behind the navigator, so it has to read the table again before it can
    // see that it is empty.
    janela_->Data1->Refresh();
    janela_->painel->procurar(*janela_->Data1);
    QCOMPARE(respondedor_->perguntas().size(), 1);
  }

  // Once the file is known to be damaged, "not found" says the client may be in the part that
  // cannot be read; the message's own words stay first, as they were.
  void naoAchaNumArquivoDanificadoDizQueEleEstaDanificado() {
    ui::marcarArquivoDanificado(true);
    janela_->painel->txtNomeProc->setText(QStringLiteral("ninguém com este nome"));
    janela_->painel->procurar(*janela_->Data1);
    // The mark is not part of the window, so cleanup would not clear it. It is removed before the
    // checks because a failing one returns at once and would leave later tests with a damaged
    // file.
    ui::marcarArquivoDanificado(false);
    QCOMPARE(respondedor_->perguntas().size(), 1);
    const QString texto = respondedor_->perguntas().front().texto;
    // The two line breaks are part of the comparison: the usual message comes first, then a blank
    // line, then the warning about the file.
    QVERIFY2(texto.startsWith(
                 QStringLiteral("Não foi encontrado nenhum cliente com os dados passados!\n\n")),
             qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("arquivo de dados está danificado")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Restaurar Cópia...")), qPrintable(texto));
  }
};

ZELMORA_QTEST_MAIN(tst_PainelProcura)
#include "tst_PainelProcura.moc"
