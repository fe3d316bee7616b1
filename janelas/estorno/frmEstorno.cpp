/*
 * Runs the window that undoes a recorded payment or gives a receipt for it. Each move of the
 * client navigator reads that client's payments into pagamentos_ and rebuilds the list from it, so
 * row i of the list is element i of the vector. The buttons and both actions get their payment
 * through that match, and an undone payment is refused by both. An undo asks for confirmation,
 * then for a reason, then writes to the database and reads the list again; a receipt only reads.
 */
#include "janelas/frmEstorno.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ReciboDePagamento.h"
#include "dados/Caminho.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "impressao/Saida.h"
#include "janelas/Controles.h"
#include "janelas/DialogoDoMotivo.h"
#include "janelas/PainelProcura.h"
#include "janelas/ProcuraDeCliente.h"
#include "janelas/TextosDoPagamento.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"
#include "ui/Formato.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

namespace janelas {
namespace {

const QString kPergunta = QStringLiteral("Confirma o estorno deste pagamento?");
const QString kTitulo = QStringLiteral("Estorno de Pagamento");

// The cell takes no editable flag, so a double click can't open an editor on it. Callers give only
// the horizontal alignment, as the vertical centring is added here; the table owns the item once
// setItem receives it.
QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft) {
  auto* item = new QTableWidgetItem(texto);
  item->setTextAlignment(alinhamento | Qt::AlignVCenter);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

frmEstorno::frmEstorno(QWidget* parent) : ui::Form(parent) {
  setObjectName(QStringLiteral("frmEstorno"));
  fecharComEsc();
  setWindowTitle(kTitulo);
  // The controls come first because conectarEventos connects the pointers set here.
  criarControles();
  conectarEventos();
  resize(640, 440);
}

void frmEstorno::criarControles() {
  // The public members set below are second names for the widgets in procura_, not further
  // controls.
  procura_ = novaProcuraDeCliente(this);
  painelProcura = procura_.painelProcura;
  Data1 = procura_.Data1;
  lblCodigo = procura_.lblCodigo;
  lbNome = procura_.lbNome;

  // The reason, last, takes the room left.
  lstPagamentos = novaListaDeLeitura(
      this, "lstPagamentos",
      {QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Multa"),
       QStringLiteral("Juros"), QStringLiteral("Forma"), QStringLiteral("Pago em"),
       QStringLiteral("Estornado"), QStringLiteral("Motivo")},
      QAbstractItemView::SingleSelection);
  auto* rotuloDaLista = new QLabel(QStringLiteral("Pa&gamentos do cliente:"), this);
  // With the buddy set, Alt+G moves the focus to the list.
  rotuloDaLista->setBuddy(lstPagamentos);

  cmdEstornar = new QPushButton(QStringLiteral("&Estornar"), this);
  cmdEstornar->setObjectName(QStringLiteral("cmdEstornar"));
  cmdRecibo = new QPushButton(QStringLiteral("&Recibo..."), this);
  cmdRecibo->setObjectName(QStringLiteral("cmdRecibo"));
  // QPushButton::setMenu doesn't take ownership, so the button is made the menu's parent to have
  // it destroyed along with it.
  auto* menuDoRecibo = new QMenu(cmdRecibo);
  mnuImprimirRecibo = menuDoRecibo->addAction(QStringLiteral("&Imprimir..."));
  mnuImprimirRecibo->setObjectName(QStringLiteral("mnuImprimirRecibo"));
  mnuSalvarRecibo = menuDoRecibo->addAction(QStringLiteral("Salvar &PDF..."));
  mnuSalvarRecibo->setObjectName(QStringLiteral("mnuSalvarRecibo"));
  cmdRecibo->setMenu(menuDoRecibo);
  cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
  // In a dialog, an auto-default button can be pressed by Enter typed in another control, which
  // here could start an undo.
  for (QPushButton* b : {cmdEstornar, cmdRecibo, cmdFechar}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(cmdEstornar);
  botoes->addWidget(cmdRecibo);
  botoes->addStretch(1);
  botoes->addWidget(cmdFechar);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(painelProcura, 0, Qt::AlignLeft);
  layout->addLayout(procura_.linhaDoCliente);
  layout->addWidget(rotuloDaLista);
  layout->addWidget(lstPagamentos, 1);
  layout->addLayout(botoes);
  atualizarBotoes();
}

void frmEstorno::conectarEventos() {
  conectarProcura(this, procura_, [this] { Data1_Reposition(); });
  connect(lstPagamentos, &QTableWidget::itemSelectionChanged, this, [this] { atualizarBotoes(); });
  ui::conectar(cmdEstornar, &QPushButton::clicked, this, [this] { cmdEstornar_Click(); });
  ui::conectar(mnuImprimirRecibo, &QAction::triggered, this, [this] { recibo(true); });
  ui::conectar(mnuSalvarRecibo, &QAction::triggered, this, [this] { recibo(false); });
  connect(cmdFechar, &QPushButton::clicked, this, &QWidget::close);
}

void frmEstorno::Form_Load() {
  painelProcura->preencherOperadores();
  Data1->setDatabaseName(QString::fromStdString(dados::caminhoDoBanco()));
  Data1->setRecordSource(texto(dados::tblClientes::tabela));
}

void frmEstorno::Data1_Reposition() {
  mostrarClienteAtual(procura_);
  listarPagamentos();
}

void frmEstorno::listarPagamentos() {
  const auto codigo = codigoDoClienteAtual(*Data1);
  // Cleared before the test, so with no saved client current the list ends up empty instead of
  // keeping the previous client's payments.
  pagamentos_.clear();
  if (codigo && Data1->Database())
    pagamentos_ = dados::pagamentosDoCliente(*Data1->Database(), *codigo);
  // Going through zero rows drops the old cells and the old selection before the new rows are
  // made.
  lstPagamentos->setRowCount(0);
  lstPagamentos->setRowCount(int(pagamentos_.size()));
  for (int i = 0; i < int(pagamentos_.size()); ++i) {
    const dados::Pagamento& p = pagamentos_[std::size_t(i)];
    lstPagamentos->setItem(i, 0, celula(textoDoVencimento(p)));
    lstPagamentos->setItem(i, 1, celula(textoDoValorPago(p), Qt::AlignRight));
    lstPagamentos->setItem(i, 2, celula(ui::formatarMoeda(p.multa), Qt::AlignRight));
    lstPagamentos->setItem(i, 3, celula(ui::formatarMoeda(p.juros), Qt::AlignRight));
    lstPagamentos->setItem(i, 4, celula(QString::fromStdString(p.forma)));
    lstPagamentos->setItem(i, 5, celula(textoDoMomento(p.pagoEm)));
    lstPagamentos->setItem(
        i, 6,
        celula(p.estornado() ? QStringLiteral("Sim, em %1").arg(textoDoMomento(p.estornadoEm))
                             : QStringLiteral("Não")));
    lstPagamentos->setItem(i, 7, celula(QString::fromStdString(p.motivoDoEstorno)));
  }
  // After an undo too, the selection goes back to the first row, not to the payment just undone.
  if (!pagamentos_.empty()) lstPagamentos->selectRow(0);
  // An empty list selects nothing, so the buttons are set here without relying on the selection
  // signal.
  atualizarBotoes();
}

// The pointer goes into pagamentos_ and is good only until listarPagamentos next refills the
// vector; null means no row is selected.
const dados::Pagamento* frmEstorno::selecionado() const {
  const int linha = lstPagamentos->currentRow();
  // Qt can keep a current row after its selection is removed, for example by Ctrl+click, so the
  // row must be selected as well as current.
  const bool escolhida = linha >= 0 && linha < int(pagamentos_.size()) &&
                         lstPagamentos->selectionModel()->isRowSelected(linha, {});
  return escolhida ? &pagamentos_[std::size_t(linha)] : nullptr;
}

// Only a payment that stands can be undone or have a receipt.
void frmEstorno::atualizarBotoes() {
  const dados::Pagamento* p = selecionado();
  const bool valido = p && !p->estornado();
  cmdEstornar->setEnabled(valido);
  cmdRecibo->setEnabled(valido);
}

void frmEstorno::cmdEstornar_Click() {
  const dados::Pagamento* p = selecionado();
  if (!p || p->estornado() || !Data1->Database()) return;
  // A copy, because the dialogs below let events run and a refilled list would leave p dangling.
  // It also hands estornarPagamento the payment as the user saw it.
  const dados::Pagamento lido = *p;
  if (ui::MsgBox(this, kPergunta, ui::Botoes::YesNoPadraoNao, ui::Icone::Pergunta, kTitulo) !=
      ui::Resposta::Yes)
    return;
  const std::optional<QString> motivo = perguntarMotivo(this);
  // Cancelling and a reason of nothing but spaces both end here, with nothing written.
  if (!motivo || motivo->trimmed().isEmpty()) return;
  // The cut counts QString characters before the conversion to UTF-8, so an accented text at the
  // limit is longer in bytes: "é" counts as one and becomes two.
  const auto resultado = dados::estornarPagamento(
      *Data1->Database(), lido, motivo->trimmed().left(int(dados::kMaximoDoMotivo)).toStdString(),
      relogio::agora());
  // Whatever happened, the list shows the store as it is now, under the message if any.
  listarPagamentos();
  // Success needs no message, since the list already shows the outcome. There is no default, so a
  // result added to the enum stays silent until it gets a case here.
  switch (resultado) {
    case dados::ResultadoDoEstorno::Estornado:
      return;
    case dados::ResultadoDoEstorno::JaEstornadoOuAlterado:
      ui::MsgBox(this,
                 QStringLiteral("Este pagamento já foi estornado ou alterado por outro usuário. "
                                "Confira a lista, que foi lida de novo."),
                 ui::Botoes::OK, ui::Icone::Informacao, kTitulo);
      return;
    case dados::ResultadoDoEstorno::ParcelaNaoEncontrada:
      ui::MsgBox(this,
                 QStringLiteral("A parcela deste pagamento já foi reaberta, excluída ou alterada "
                                "por outro usuário; nada foi estornado. Confira a lista, que foi "
                                "lida de novo."),
                 ui::Botoes::OK, ui::Icone::Informacao, kTitulo);
      return;
  }
}

// Both menu entries come here, true to print and false to save a PDF. The state is tested again
// instead of relying on the button being disabled.
void frmEstorno::recibo(bool imprimir) {
  const dados::Pagamento* p = selecionado();
  if (!p || p->estornado()) return;
  ReciboDePagamento recibo(impressao::lerDadosDaLoja(), *p, lbNome->text());
  if (imprimir) {
    impressao::imprimirComDialogo(this, recibo);
  } else {
    // The suggested name joins the client's code and the payment's: client 12 and payment 345 give
    // "recibo-12-345.pdf".
    const QString nome = QStringLiteral("recibo-%1-%2.pdf").arg(p->codCliente).arg(p->codigo);
    impressao::salvarPdfComDialogo(this, recibo, nome);
  }
}

}  // namespace janelas
