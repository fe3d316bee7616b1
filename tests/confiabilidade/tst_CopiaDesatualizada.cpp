// Two copies of the program on one file, one of them showing rows the other has since changed:
// copy B writes through its windows (a payment in "Zelmora de Pagamentos", a client saved in
// the register) while copy A still shows the old rows; A's grid edit, grid delete or client
// save must then change nothing of what B committed, and tell A's user.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <memory>
#include <string>

#include "CopiaDoPrograma.h"
#include "Fixture.h"
#include "QtMain.h"
#include "Respondedor.h"
#include "engine/Database.h"
#include "engine/Recordset.h"
#include "grid/DBGrid.h"
#include "janelas/PainelProcura.h"
#include "janelas/frmClientes.h"
#include "janelas/frmParcelas.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"

namespace {

using namespace std::chrono;

template <class T>
T* controle(QWidget* janela, const char* nome) {
  T* c = janela->findChild<T*>(QString::fromUtf8(nome));
  if (!c) qFatal("no control %s", nome);
  return c;
}

// The register of one copy: its own program-wide handle and window.
struct Cadastro {
  explicit Cadastro(const std::string& banco)
      : principal(engine::OpenDatabase(banco)), janela(*principal) {
    janela.show();
  }
  void digitar(const char* caixa, const QString& texto) {
    auto* c = controle<QLineEdit>(&janela, caixa);
    c->setFocus();
    c->selectAll();
    QTest::keyClicks(c, texto);
  }
  void atualizar() {
    QTest::mouseClick(controle<QPushButton>(&janela, "cmdAtualizar"), Qt::LeftButton);
  }
  std::unique_ptr<engine::Database> principal;
  janelas::frmClientes janela;
};

}  // namespace

Q_DECLARE_METATYPE(ui::Resposta)

class tst_CopiaDesatualizada : public QObject {
  Q_OBJECT
  std::unique_ptr<apoio::PastaTemporaria> pasta_;
  std::string banco_;
  std::unique_ptr<apoio::RespondedorDeTeste> respostas_;
  std::unique_ptr<apoio::CopiaDoPrograma> copiaB_;
  std::int64_t cliente_ = 0;

  std::int64_t contar(const std::string& sql) { return apoio::contarLinhas(banco_, sql); }
  std::string texto(const std::string& sql) { return apoio::textoDe(banco_, sql); }

 private slots:
  void init() {
    pasta_ = std::make_unique<apoio::PastaTemporaria>();
    banco_ = apoio::criarBancoVazio(*pasta_);
    relogio::fixar(local_days{2026y / December / 22} + 10h);
    respostas_ = std::make_unique<apoio::RespondedorDeTeste>();
    copiaB_ = std::make_unique<apoio::CopiaDoPrograma>(banco_);
    cliente_ = copiaB_->novoCliente("Ana Antiga");
    copiaB_->parcelar(cliente_);
    QCOMPARE(respostas_->perguntas().size(), 0);
  }
  void cleanup() {
    copiaB_.reset();
    respostas_.reset();
    relogio::fixar(std::nullopt);
    pasta_.reset();
  }

  // A shows the client's 24 open instalments; B pays the first. A then edits that row's
  // amount and leaves the row, or deletes it: the payment and its record stand.
  void parcelaPagaPelaOutraCopia_data() {
    QTest::addColumn<bool>("excluir");
    QTest::newRow("valor editado na grade") << false;
    QTest::newRow("linha excluída na grade") << true;
  }
  void parcelaPagaPelaOutraCopia() {
    QFETCH(bool, excluir);
    janelas::frmParcelas copiaA;
    copiaA.show();
    grid::DBGrid& grade = *copiaA.DBGrid1;
    QCOMPARE(grade.model()->rowCount(), 25);  // and the new-row line
    QCOMPARE(grade.model()->index(0, 2).data().toString(), QStringLiteral("R$ 4,17"));

    respostas_->responder(ui::Resposta::OK);  // B's "Confirma o pagamento desta parcela?"
    const auto paga = copiaB_->pagar(cliente_);
    QVERIFY(paga);
    const std::string pagaPorB =
        "SELECT Valor || ':' || Pagou FROM tblVencimentos WHERE rowid=" + std::to_string(*paga);
    QCOMPARE(texto(pagaPorB), std::string("4.1667:1"));
    respostas_->limpar();

    grade.setFocus();
    const QModelIndex valor = grade.model()->index(0, 2);
    grade.setCurrentIndex(valor);
    QCoreApplication::processEvents();
    if (excluir) {
      respostas_->responder(ui::Resposta::Yes);
      QTest::keyClick(&grade, Qt::Key_Delete);
    } else {
      grade.edit(valor);
      auto* editor = qobject_cast<QLineEdit*>(grade.indexWidget(valor));
      QVERIFY(editor);
      editor->selectAll();
      QTest::keyClicks(editor, QStringLiteral("99,00"));
      QTest::keyClick(editor, Qt::Key_Return);
    }
    QTRY_COMPARE(respostas_->perguntas().size(), excluir ? 2 : 1);

    const QString aviso = respostas_->perguntas().last().texto;
    QVERIFY2(aviso.contains(QStringLiteral("paga")), qPrintable(aviso));
    QCOMPARE(texto(pagaPorB), std::string("4.1667:1"));
    QCOMPARE(contar("SELECT count(*) FROM tblVencimentos"), 24);
    QCOMPARE(contar("SELECT count(*) FROM tblVencimentos WHERE Valor <> 4.1667"), 0);
    QCOMPARE(contar("SELECT count(*) FROM tblPagamentos WHERE EstornadoEm IS NULL"), 1);
    QCOMPARE(grade.model()->rowCount(), 24);  // the 23 still open
    QVERIFY(copiaA.close());
  }

  // A shows the client; B saves a change to it. A's save of the same field is refused and
  // asked about; a save of another field goes through beside B's.
  void clienteAlteradoPelaOutraCopia_data() {
    QTest::addColumn<QString>("caixaDeB");
    QTest::addColumn<QString>("textoDeB");
    QTest::addColumn<int>("perguntasAA");
    QTest::addColumn<std::string>("noArquivo");
    QTest::newRow("mesmo campo") << "txtNome"
                                 << "Ana de B" << 1 << std::string("Ana de B:");
    QTest::newRow("outro campo") << "txtCidade"
                                 << "Recife" << 0 << std::string("Ana de A:Recife");
  }
  void clienteAlteradoPelaOutraCopia() {
    QFETCH(QString, caixaDeB);
    QFETCH(QString, textoDeB);
    QFETCH(int, perguntasAA);
    QFETCH(std::string, noArquivo);
    Cadastro copiaA(banco_);
    Cadastro copiaB(banco_);
    copiaB.digitar(caixaDeB.toUtf8().constData(), textoDeB);
    copiaB.atualizar();
    QCOMPARE(respostas_->perguntas().size(), 0);

    copiaA.digitar("txtNome", QStringLiteral("Ana de A"));
    respostas_->responder(ui::Resposta::No);  // discard what A typed
    copiaA.atualizar();
    QCOMPARE(respostas_->perguntas().size(), perguntasAA);
    if (perguntasAA)
      QVERIFY2(respostas_->perguntas().front().texto.contains(
                   QStringLiteral("alterado por outro usuário")),
               qPrintable(respostas_->perguntas().front().texto));
    QCOMPARE(texto("SELECT Nome || ':' || ifnull(Cidade, '') FROM tblClientes WHERE \"Código\"=" +
                   std::to_string(cliente_)),
             noArquivo);
    QCOMPARE(controle<QLineEdit>(&copiaA.janela, "txtNome")->text(),
             QString::fromStdString(noArquivo.substr(0, noArquivo.find(':'))));
  }
};

ZELMORA_QTEST_MAIN(tst_CopiaDesatualizada)
#include "tst_CopiaDesatualizada.moc"
