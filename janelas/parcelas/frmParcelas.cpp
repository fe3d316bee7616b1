/*
 * Shows the open instalments of one client at a time and adds new ones, either typed in the grid
 * or written as a whole plan. Data1 holds the current client; when it moves, Data2 is filled with
 * that client's open instalments, which the grid displays. A row typed in the grid must pass
 * DBGrid1_BeforeUpdate, which also fills in the client and the paid flag. The plan button has
 * lerPlano read the two boxes and gravarPlano write the rows in one transaction, so that a plan is
 * stored whole or not at all.
 */
#include "janelas/frmParcelas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <variant>

#include "Cronograma.h"
#include "LeituraDoPlano.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/Recordset.h"
#include "engine/Transaction.h"
#include "grid/DBGrid.h"
#include "janelas/Controles.h"
#include "janelas/PainelProcura.h"
#include "relogio/Relogio.h"
#include "ui/BotaoDeLegendaLonga.h"
#include "ui/Data.h"
#include "ui/Geometria.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"
#include "ui/Rotulo.h"
#include "ui/Vinculo.h"

namespace janelas {
namespace {

// The layout, in twips.
constexpr Posicao kJanela{2490, 2070, 6915, 4950};
constexpr int kPainelLeft = 360, kPainelTop = 120;
constexpr Posicao kLabel6{600, 1440, 540, 195};
constexpr Posicao kLblCodigo{1920, 1440, 75, 195};
constexpr Posicao kLabel5{600, 1800, 465, 195};
constexpr Posicao kLbNome{1920, 1800, 75, 195};
constexpr Posicao kLabel3{600, 2160, 810, 195};
constexpr Posicao kTxtValorTotal{1920, 2160, 855, 285};
constexpr Posicao kLabel4{600, 2520, 1140, 195};
constexpr Posicao kTxtPrestacoes{1920, 2520, 855, 285};
constexpr Posicao kCmdParcelar{3240, 2160, 1335, 495};
constexpr Posicao kDBGrid1{360, 3000, 6015, 1575};
constexpr Posicao kData1{6240, 4320, 1215, 375};
constexpr Posicao kData2{6240, 4680, 1260, 375};

const QColor kAzul(0, 0, 255);

// The grid shows the fields of tblVencimentos by position.
constexpr int kColunaCodCliente = 0;
constexpr int kColunaVencimento = 1;
constexpr int kColunaValor = 2;
constexpr int kColunaPagou = 3;

// The name is decoded as UTF-8 because "txtPrestações" has letters outside ASCII, which Latin-1
// decoding of the same bytes would garble.
QLineEdit* novaCaixaDeTexto(QWidget* janela, const char* nome, const Posicao& p) {
  auto* caixa = new QLineEdit(janela);
  caixa->setObjectName(QString::fromUtf8(nome));
  posicionar(caixa, p);
  return caixa;
}

}  // namespace

// The controls must exist before the other two steps, which dereference their pointers. Connecting
// here, ahead of Form_Load, means that a Reposition raised while Data1 opens already finds its
// handler.
frmParcelas::frmParcelas(QWidget* parent) : ui::Form(parent) {
  setObjectName(QStringLiteral("frmParcelas"));
  setWindowTitle(QStringLiteral("Cadastro de Parcelas"));
  criarControles();
  conectarEventos();
  definirOrdemDeFoco();
  ui::posicionarJanela(this, kJanela.left, kJanela.top, kJanela.width, kJanela.height);
}

void frmParcelas::criarControles() {
  painelProcura = new PainelProcura(this);
  painelProcura->posicionar(kPainelLeft, kPainelTop);

  // The client changes only through the search panel; the instalments move in the grid.
  Data1 = novoNavegador(this, "Data1", kData1);
  Data1->hide();
  Data2 = novoNavegador(this, "Data2", kData2);
  Data2->hide();

  Label6 = novoRotulo(this, "Label6", QStringLiteral("Código:"), kLabel6);
  lblCodigo = novoRotuloVinculado(this, "lblCódigo", kLblCodigo, kAzul, QStringLiteral("Data1"),
                                  dados::tblClientes::Codigo);
  Label5 = novoRotulo(this, "Label5", QStringLiteral("Nome:"), kLabel5);
  lbNome = novoRotuloVinculado(this, "lbNome", kLbNome, kAzul, QStringLiteral("Data1"),
                               dados::tblClientes::Nome);
  Label3 = novoRotulo(this, "Label3", QStringLiteral("Valor Total:"), kLabel3);
  txtValorTotal = novaCaixaDeTexto(this, "txtValorTotal", kTxtValorTotal);
  Label4 = novoRotulo(this, "Label4", QStringLiteral("No. Prestações:"), kLabel4);
  txtPrestacoes = novaCaixaDeTexto(this, "txtPrestações", kTxtPrestacoes);

  cmdParcelar = new ui::BotaoDeLegendaLonga(QStringLiteral("Efeturar Parcelamento"), this);
  cmdParcelar->setObjectName(QStringLiteral("cmdParcelar"));
  cmdParcelar->setAutoDefault(false);
  posicionar(cmdParcelar, kCmdParcelar);

  DBGrid1 = new grid::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  posicionar(DBGrid1, kDBGrid1);
  DBGrid1->setDataSource(Data2);
  DBGrid1->setAvisoDeConflito(
      QStringLiteral("A parcela foi paga, alterada ou excluída por outro usuário depois de lida, "
                     "e nada foi mudado nela. A grade mostra agora as parcelas em aberto."));
}

void frmParcelas::conectarEventos() {
  ui::conectar(Data1, &ui::Data::Reposition, this, [this] { Data1_Reposition(); });
  // The guard drops a signal's arguments, and BeforeUpdate needs its cancel flag: a handler
  // that failed must not let the row be written with a wrong client or paid flag.
  connect(DBGrid1, &grid::DBGrid::BeforeUpdate, this, [this](int* cancel) {
    if (!ui::executar(this, [this, cancel] { DBGrid1_BeforeUpdate(cancel); })) *cancel = 1;
  });
  ui::conectar(cmdParcelar, &QPushButton::clicked, this, [this] { cmdParcelar_Click(); });
  ui::conectar(painelProcura->cmdProcurar, &QPushButton::clicked, this,
               [this] { cmdProcurar_Click(); });
  ui::conectar(painelProcura->txtCodProc, &QLineEdit::textChanged, this,
               [this] { txtCodProc_Change(); });
  ui::conectar(painelProcura->txtNomeProc, &QLineEdit::textChanged, this,
               [this] { txtNomeProc_Change(); });
}

void frmParcelas::definirOrdemDeFoco() {
  QWidget* const ordem[] = {painelProcura->cboOP,
                            painelProcura->cmdProcurar,
                            painelProcura->txtNomeProc,
                            painelProcura->txtCodProc,
                            DBGrid1,
                            txtValorTotal,
                            txtPrestacoes,
                            cmdParcelar};
  // setTabOrder places its second widget after its first, so the array is linked pair by pair from
  // the front: 8 widgets make 7 links. A control added to the window needs a place in the array to
  // be reached in this order.
  for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
}

// Both data controls are pointed at the database, but only Data1 gets a source here. Data2 is
// filled by Data1_Reposition, since its rows depend on the current client.
void frmParcelas::Form_Load() {
  painelProcura->preencherOperadores();
  apontarParaOBanco(*Data1);
  apontarParaOBanco(*Data2);
  Data1->setRecordSource(texto(dados::tblClientes::tabela));
}

// The code is empty when there is no current client, and is passed on as such. The columns are
// formatted after the listing, so that the settings apply to the rows just listed.
void frmParcelas::Data1_Reposition() {
  listarParcelasEmAberto(*Data2, codigoDoClienteAtual(*Data1));
  formatarColunasDaGrade();
}

// Decides whether a grid row may be written. The checks run from the client to the row's own
// values, and the first that fails sets the cancel flag, leaves its reason with the grid and
// returns. Only a row that passes them all gets its hidden columns filled.
void frmParcelas::DBGrid1_BeforeUpdate(int* cancel) {
  const std::optional<std::int64_t> codigo = codigoDoClienteAtual(*Data1);
  if (!codigo) {
    *cancel = 1;
    DBGrid1->explicarRecusa(textoSemCliente());
    return;
  }
  // Asked of the database again for each row, because the client held by Data1 may have been
  // deleted after it was read.
  if (!clienteExisteNoBanco(*codigo)) {
    *cancel = 1;
    DBGrid1->explicarRecusa(textoClienteExcluido(*codigo));
    return;
  }
  // An instalment without a due date would never fall overdue, and one without an amount owes
  // nothing: either would show a client who owes as "Normal".
  for (const int coluna : {kColunaVencimento, kColunaValor}) {
    if (DBGrid1->Columns(coluna).Value().isNull()) {
      *cancel = 1;
      DBGrid1->explicarRecusa(textoParcelaIncompleta(coluna));
      return;
    }
  }
  // The user can't fill these two columns, which formatarColunasDaGrade hides. The client comes
  // from Data1, so the row belongs to the client on screen, and it goes in as unpaid.
  DBGrid1->Columns(kColunaCodCliente).setValue(engine::Value(*codigo));
  DBGrid1->Columns(kColunaPagou).setValue(engine::Value(false));
}

void frmParcelas::cmdParcelar_Click() {
  const std::optional<std::int64_t> codigo = codigoDoClienteAtual(*Data1);
  // The Recordset test also covers the dereferences further down and in gravarPlano, which don't
  // test it again.
  if (!codigo || !Data2->Recordset()) {
    avisar(textoSemCliente());
    return;
  }
  const auto lido = lerPlano(txtValorTotal->text(), txtPrestacoes->text(), kMaximoDePrestacoes);
  if (const auto* erro = std::get_if<ErroDoPlano>(&lido)) {
    // The error says which box is wrong; its text is selected after the message so that typing
    // replaces it at once.
    QLineEdit* campo =
        erro->campo == ErroDoPlano::Campo::ValorTotal ? txtValorTotal : txtPrestacoes;
    ui::MsgBox(this, erro->mensagem, ui::Botoes::OK, ui::Icone::Aviso);
    campo->setFocus();
    campo->selectAll();
    return;
  }
  const Plano& plano = std::get<Plano>(lido);
  if (plano.prestacoes > 0 && Data2->Recordset()->editMode() != engine::Recordset::EditMode::None) {
    // Starting the plan's first row would throw away what the user is typing in the grid.
    ui::MsgBox(this,
               QStringLiteral("Há uma parcela sendo editada na grade: termine ou cancele a "
                              "edição antes de efetuar o parcelamento."),
               ui::Botoes::OK, ui::Icone::Aviso);
    return;
  }
  // A count of 0 is a valid plan of no instalments: nothing is written and no message appears.
  if (plano.prestacoes > 0) gravarPlano(plano, *codigo);
  formatarColunasDaGrade();
}

// Writes the plan's rows through the grid's recordset. Only the due date and the amount are set
// here; the client code and the paid flag are set nowhere but in DBGrid1_BeforeUpdate, so a change
// to that handler affects plans too.
void frmParcelas::gravarPlano(const Plano& plano, std::int64_t codigo) {
  // Today's date is read once, before the transaction, so a plan written around midnight still
  // counts all its due dates from the same day.
  const std::vector<engine::Day> vencimentos =
      vencimentosDoPlano(relogio::hoje(), plano.prestacoes);
  engine::Recordset& parcelas = *Data2->Recordset();
  // Told once the transaction is over: a box up while it holds the file would keep every
  // other copy from writing.
  bool clienteExcluido = false;
  try {
    engine::Transaction transacao(*Data2->Database());
    // Checked inside the transaction, so that no other copy can delete the client between this
    // check and the rows written after it. When the client is gone the block ends without a commit
    // and no row is added.
    clienteExcluido = !clienteExisteNoBanco(codigo);
    if (!clienteExcluido) {
      for (const engine::Day& vencimento : vencimentos) {
        // AddNew comes first because it opens the row that the column values below go into; Update
        // then stores it before the next one is started.
        parcelas.AddNew();
        DBGrid1->Columns(kColunaVencimento).setValue(engine::Value(vencimento));
        DBGrid1->Columns(kColunaValor).setValue(engine::Value(plano.valorDaParcela));
        parcelas.Update();
      }
      // Reached only after the last row was accepted. An exception in the loop skips it, and the
      // rows already added are undone with the transaction.
      transacao.commit();
    }
  } catch (const std::exception& erro) {
    const QString motivo = QString::fromUtf8(erro.what());
    // The keys of the rows added before the failure name rows the store no longer has; the
    // grid must show the store's truth before the user reads the message. A failure to reopen
    // is reported on its own and does not hide why the plan was not written.
    ui::executar(this, [this, &parcelas] {
      // A failure between AddNew and Update leaves a row half entered, which has to be dropped
      // before the list is read again.
      if (parcelas.editMode() != engine::Recordset::EditMode::None) parcelas.CancelUpdate();
      Data2->Refresh();
    });
    ui::MsgBox(this,
               QStringLiteral("O parcelamento não foi gravado; nenhuma parcela foi incluída.\n\n%1")
                   .arg(motivo),
               ui::Botoes::OK, ui::Icone::Erro);
  }
  // By here the transaction's block has been left, so the file isn't held while the user reads the
  // message.
  if (clienteExcluido) avisar(textoClienteExcluido(codigo));
}

void frmParcelas::cmdProcurar_Click() { painelProcura->procurar(*Data1); }

void frmParcelas::txtCodProc_Change() { painelProcura->atualizarOperador(); }

void frmParcelas::txtNomeProc_Change() { painelProcura->atualizarOperador(); }

// Looks the code up with a query of its own instead of trusting the row Data1 has loaded. Having
// no database counts as the client not existing, so callers refuse to write in that case too.
bool frmParcelas::clienteExisteNoBanco(std::int64_t codigo) const {
  engine::Database* banco = Data2->Database();
  if (!banco) return false;
  // Another copy of the program may have deleted the client since it was read; its
  // instalments would then be written for nobody and never be seen again.
  const auto cliente = banco->OpenRecordset(engine::Query(
      dados::tblClientes::tabela,
      engine::Condition::equals(std::string(dados::tblClientes::Codigo), engine::Value(codigo))));
  return !cliente->isEOF();
}

// Called after each listing and after each plan attempt that gets past the checks in
// cmdParcelar_Click. The two hidden columns are the ones the user has no say in; the amount is
// shown as currency.
void frmParcelas::formatarColunasDaGrade() {
  DBGrid1->Columns(kColunaCodCliente).setVisible(false);
  DBGrid1->Columns(kColunaPagou).setVisible(false);
  DBGrid1->Columns(kColunaValor).setNumberFormat(QStringLiteral("Currency"));
}

void frmParcelas::avisar(const QString& texto) {
  ui::MsgBox(this, texto, ui::Botoes::OK, ui::Icone::Aviso);
}

QString frmParcelas::textoSemCliente() const {
  return QStringLiteral(
      "Nenhum cliente está selecionado: cadastre ou procure um cliente antes de incluir "
      "parcelas.");
}

// Filled in two steps: the field's name goes into the inner text first, and the result into the
// sentence. For a due date field named X it ends in "preencha o vencimento (coluna X)". A column
// other than kColunaVencimento is described as the amount, so a third required column would need
// its own text.
QString frmParcelas::textoParcelaIncompleta(int coluna) const {
  const QString oQueFalta = coluna == kColunaVencimento ? QStringLiteral("o vencimento (coluna %1)")
                                                        : QStringLiteral("o valor (coluna %1)");
  return QStringLiteral("A parcela não foi gravada: preencha %1.")
      .arg(oQueFalta.arg(Data2->Recordset()->fieldName(coluna).c_str()));
}

// Serves both the refusal of a grid row and that of a whole plan, so the wording has to be true of
// one instalment and of many.
QString frmParcelas::textoClienteExcluido(std::int64_t codigo) const {
  return QStringLiteral(
             "O cliente de código %1 não está mais no cadastro; nenhuma parcela foi incluída. "
             "Procure outro cliente.")
      .arg(codigo);
}

}  // namespace janelas
