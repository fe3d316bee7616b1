/*
 * Receives payment for one or more open instalments of a client and offers a receipt, or shows a
 * PIX code for the same amount. When the client changes, listarParcelas reloads parcelas_ and the
 * table, whose rows match by index, and selecaoMudou proposes the total of the selected rows.
 * Receber and PIX both work on a copy of that selection and check the typed amount with
 * conferirRecebimento before going on. Only cmdReceber_Click changes the store, and it lists the
 * instalments again afterwards, whether or not the payment was accepted.
 */
#include "janelas/frmReceber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ReciboDePagamento.h"
#include "dados/Caminho.h"
#include "dados/Pagamentos.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "impressao/DadosDaLoja.h"
#include "impressao/Saida.h"
#include "janelas/Controles.h"
#include "janelas/EncargosDaLoja.h"
#include "janelas/PainelProcura.h"
#include "janelas/PixDaLoja.h"
#include "janelas/ProcuraDeCliente.h"
#include "janelas/TextosDoPagamento.h"
#include "janelas/frmPix.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"
#include "ui/Formato.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

namespace janelas {
namespace {

const QString kTitulo = QStringLiteral("Receber Parcelas");
using dados::SituacaoDoRecebimento;

// Leaving out Qt::ItemIsEditable makes the cell read-only while it can still be selected.
QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignRight) {
  auto* item = new QTableWidgetItem(texto);
  item->setTextAlignment(alinhamento | Qt::AlignVCenter);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// textoDoVencimento takes a payment, so the date is wrapped in an otherwise empty one. Due dates
// are thus worded by the same function, in the list and in the messages.
QString vencimento(const engine::Value& dia) {
  dados::Pagamento p;
  p.dtVencimento = dia;
  return textoDoVencimento(p);
}

QString vencimento(const dados::ParcelaAReceber& p) { return vencimento(p.dtVencimento); }

}  // namespace

// The controls are built before the events are connected, since the connections use their
// pointers. No client is read until Form_Load.
frmReceber::frmReceber(QWidget* parent) : ui::Form(parent) {
  setObjectName(QStringLiteral("frmReceber"));
  setWindowTitle(kTitulo);
  criarControles();
  conectarEventos();
  resize(720, 480);
}

void frmReceber::criarControles() {
  // The members below are second names for the same widgets; procura_ is kept whole because
  // conectarProcura and mostrarClienteAtual take it.
  procura_ = novaProcuraDeCliente(this);
  painelProcura = procura_.painelProcura;
  Data1 = procura_.Data1;
  lblCodigo = procura_.lblCodigo;
  lbNome = procura_.lbNome;

  lstParcelas = novaListaDeLeitura(
      this, "lstParcelas",
      {QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Dias de atraso"),
       QStringLiteral("Multa"), QStringLiteral("Juros"), QStringLiteral("Total")},
      QAbstractItemView::ExtendedSelection);
  auto* rotuloDaLista = new QLabel(QStringLiteral("Parcelas em &aberto:"), this);
  rotuloDaLista->setBuddy(lstParcelas);

  lblTotal = new QLabel(this);
  lblTotal->setObjectName(QStringLiteral("lblTotal"));
  lblTotal->setFont(fonteDeDestaque());
  cboForma = new QComboBox(this);
  cboForma->setObjectName(QStringLiteral("cboForma"));
  for (const char* forma : dados::kFormasDePagamento) cboForma->addItem(QString::fromUtf8(forma));
  // A combo box selects its first item when filled, so the choice is cleared. Otherwise that form
  // of payment would be recorded whenever the user forgot to choose; cmdReceber_Click refuses an
  // index below 0.
  cboForma->setCurrentIndex(-1);
  cboForma->setPlaceholderText(QStringLiteral("(escolha)"));
  txtValorRecebido = new QLineEdit(this);
  txtValorRecebido->setObjectName(QStringLiteral("txtValorRecebido"));
  txtValorRecebido->setMaxLength(20);
  auto* formulario = new QFormLayout;
  formulario->addRow(QStringLiteral("Total selecionado:"), lblTotal);
  auto* rotuloForma = new QLabel(QStringLiteral("F&orma de pagamento:"), this);
  rotuloForma->setBuddy(cboForma);
  formulario->addRow(rotuloForma, cboForma);
  auto* rotuloValor = new QLabel(QStringLiteral("&Valor recebido:"), this);
  rotuloValor->setBuddy(txtValorRecebido);
  formulario->addRow(rotuloValor, txtValorRecebido);

  cmdReceber = new QPushButton(QStringLiteral("&Receber"), this);
  cmdReceber->setObjectName(QStringLiteral("cmdReceber"));
  cmdPix = new QPushButton(QStringLiteral("P&IX..."), this);
  cmdPix->setObjectName(QStringLiteral("cmdPix"));
  cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
  for (QPushButton* b : {cmdReceber, cmdPix, cmdFechar}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(cmdReceber);
  botoes->addWidget(cmdPix);
  botoes->addStretch(1);
  botoes->addWidget(cmdFechar);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(painelProcura, 0, Qt::AlignLeft);
  layout->addLayout(procura_.linhaDoCliente);
  layout->addWidget(rotuloDaLista);
  layout->addWidget(lstParcelas, 1);
  layout->addLayout(formulario);
  layout->addLayout(botoes);
}

void frmReceber::conectarEventos() {
  conectarProcura(this, procura_, [this] { Data1_Reposition(); });
  connect(lstParcelas, &QTableWidget::itemSelectionChanged, this, [this] { selecaoMudou(); });
  ui::conectar(cmdReceber, &QPushButton::clicked, this, [this] { cmdReceber_Click(); });
  ui::conectar(cmdPix, &QPushButton::clicked, this, [this] { cmdPix_Click(); });
  connect(cmdFechar, &QPushButton::clicked, this, &QWidget::close);
}

void frmReceber::Form_Load() {
  // The operators are filled in before Data1 opens the clients, as opening them can already raise
  // Reposition. The PIX button is decided at this point only, so a key registered while the window
  // is open shows its effect at the next load.
  painelProcura->preencherOperadores();
  // PIX only once the shop has a key.
  cmdPix->setVisible(temPix(impressao::lerDadosDaLoja()));
  Data1->setDatabaseName(QString::fromStdString(dados::caminhoDoBanco()));
  Data1->setRecordSource(texto(dados::tblClientes::tabela));
}

void frmReceber::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  ui::Form::keyPressEvent(event);
}

// The labels and the list change together, so that the code and name on screen are those of the
// client who owes the listed instalments. oferecerRecibo and cmdPix_Click rely on this when they
// read the labels.
void frmReceber::Data1_Reposition() {
  mostrarClienteAtual(procura_);
  listarParcelas();
}

// Reloads the open instalments of the current client, with fine and interest counted up to today,
// and rebuilds the table from them. Without a client or a database the list ends up empty. Row i
// must stay the instalment parcelas_[i], because escolhidas maps the selection back by index;
// sorting the table alone would pick the wrong ones.
void frmReceber::listarParcelas() {
  const auto codigo = codigoDoClienteAtual(*Data1);
  parcelas_.clear();
  if (codigo && Data1->Database())
    parcelas_ =
        dados::parcelasAReceber(*Data1->Database(), *codigo, relogio::hoje(), lerEncargos());
  // Going through 0 rows discards the old cells and their selection, so nothing selected for the
  // previous list carries over to the new one.
  lstParcelas->setRowCount(0);
  lstParcelas->setRowCount(int(parcelas_.size()));
  for (int i = 0; i < int(parcelas_.size()); ++i) {
    const dados::ParcelaAReceber& p = parcelas_[std::size_t(i)];
    // Fine, interest and total mean nothing when the stored amount is invalid, so they read "sem
    // valor". The amount column shows the stored text itself, to let the user see what is wrong
    // with it.
    const auto moeda = [&](engine::Money m) {
      return p.valorValido ? ui::formatarMoeda(m) : QStringLiteral("sem valor");
    };
    lstParcelas->setItem(i, 0, celula(vencimento(p), Qt::AlignLeft));
    lstParcelas->setItem(i, 1,
                         celula(p.valorValido ? ui::formatarMoeda(p.devido.valor)
                                              : QString::fromStdString(p.valor.toText())));
    lstParcelas->setItem(i, 2, celula(QString::number(p.devido.diasDeAtraso)));
    lstParcelas->setItem(i, 3, celula(moeda(p.devido.multa)));
    lstParcelas->setItem(i, 4, celula(moeda(p.devido.juros)));
    lstParcelas->setItem(i, 5, celula(moeda(p.devido.aCobrar())));
  }
  if (!parcelas_.empty()) lstParcelas->selectRow(0);
  // An empty list may raise no selection signal, so the total, the amount and the buttons are
  // updated explicitly here.
  selecaoMudou();
}

// Returns copies in list order. They stay valid when listarParcelas later replaces parcelas_,
// which cmdReceber_Click depends on.
std::vector<dados::ParcelaAReceber> frmReceber::escolhidas() const {
  std::vector<dados::ParcelaAReceber> lista;
  for (int i = 0; i < int(parcelas_.size()); ++i)
    if (lstParcelas->selectionModel()->isRowSelected(i, {}))
      lista.push_back(parcelas_[std::size_t(i)]);
  return lista;
}

// "Valor recebido" follows the selection: the total of what is chosen.
void frmReceber::selecaoMudou() {
  const auto lista = escolhidas();
  const engine::Money total = dados::totalDevido(lista);
  lblTotal->setText(lista.empty() ? QString() : ui::formatarMoeda(total));
  // Overwrites whatever was typed, so a partial amount has to be entered after choosing the
  // instalment, not before.
  txtValorRecebido->setText(lista.empty() ? QString() : ui::formatarMoeda(total));
  cmdReceber->setEnabled(!lista.empty());
  cmdPix->setEnabled(!lista.empty());
}

// Checks the cheap things first: selection, form of payment, amount, and then the rules of
// conferirRecebimento. Only after the user confirms is the store touched, and dados::receber may
// still refuse, for example because another user has paid the instalment meanwhile.
void frmReceber::cmdReceber_Click() {
  const auto lista = escolhidas();
  if (lista.empty() || !Data1->Database()) return;
  if (cboForma->currentIndex() < 0) {
    ui::MsgBox(this, QStringLiteral("Escolha a forma de pagamento."), ui::Botoes::OK,
               ui::Icone::Aviso, kTitulo);
    cboForma->setFocus();
    return;
  }
  const std::optional<engine::Money> recebido = ui::lerMoeda(txtValorRecebido->text());
  if (!recebido) {
    ui::MsgBox(this,
               QStringLiteral("O valor recebido não é um valor em reais (por exemplo, 102,33)."),
               ui::Botoes::OK, ui::Icone::Aviso, kTitulo);
    txtValorRecebido->setFocus();
    txtValorRecebido->selectAll();
    return;
  }
  // What needs no store is refused before the question.
  const dados::ResultadoDoRecebimento previa = dados::conferirRecebimento(lista, *recebido);
  if (previa.situacao != SituacaoDoRecebimento::Recebido) {
    mostrarRecusa(previa, lista);
    txtValorRecebido->setFocus();
    txtValorRecebido->selectAll();
    return;
  }
  // "No" is the default answer, so pressing Enter out of habit doesn't record a payment.
  if (ui::MsgBox(this,
                 QStringLiteral("Confirma o recebimento de %1?").arg(ui::formatarMoeda(*recebido)),
                 ui::Botoes::YesNoPadraoNao, ui::Icone::Pergunta, kTitulo) != ui::Resposta::Yes)
    return;
  // Copied now because the combo box is cleared before the receipt is made.
  const std::string forma = cboForma->currentText().toStdString();
  // One instant serves both the stored payment and the receipt; reading the clock again for the
  // receipt could give a different time.
  const relogio::Instante quando = relogio::agora();
  const dados::ResultadoDoRecebimento r =
      dados::receber(*Data1->Database(), lista, *recebido, forma, quando);
  // The transaction has ended: the list shows the store as it is now, under any message.
  listarParcelas();
  // The index in r refers to lista, the copy that was sent, and not to parcelas_, which has just
  // been reloaded and may have fewer rows.
  if (r.situacao != SituacaoDoRecebimento::Recebido) {
    mostrarRecusa(r, lista);
    return;
  }
  // The next receipt's form is chosen again: it is seldom the same client's.
  cboForma->setCurrentIndex(-1);
  oferecerRecibo(r, forma, quando);
}

void frmReceber::mostrarRecusa(const dados::ResultadoDoRecebimento& r,
                               const std::vector<dados::ParcelaAReceber>& lista) {
  const QString qual = r.parcela < lista.size() ? vencimento(lista[r.parcela]) : QString();
  QString texto;
  switch (r.situacao) {
    // Neither of these is a refusal to explain, so no box is shown.
    case SituacaoDoRecebimento::Recebido:
    case SituacaoDoRecebimento::NenhumaParcela:
      return;
    case SituacaoDoRecebimento::ValorZero:
      texto = QStringLiteral("O valor recebido deve ser maior que zero.");
      break;
    case SituacaoDoRecebimento::MaiorQueOTotal:
      texto = QStringLiteral("O valor recebido é maior que o total devido.");
      break;
    case SituacaoDoRecebimento::ParcialEmVarias:
      texto = QStringLiteral(
          "Um valor menor que o total só pode ser recebido de uma parcela por "
          "vez: escolha uma só.");
      break;
    // With a fine of 2,00 and interest of 0,33 the charges are 2,33, so 2,00 received would pay
    // nothing of the instalment itself. The message gives the charges so that the user knows what
    // to exceed.
    case SituacaoDoRecebimento::ParcialSemValor:
      texto = QStringLiteral(
                  "O valor recebido não cobre a multa e os juros desta parcela (%1): "
                  "um recebimento parcial paga primeiro os encargos e depois parte do "
                  "valor.")
                  .arg(ui::formatarMoeda(lista.front().devido.encargos()));
      break;
    case SituacaoDoRecebimento::SemValorValido:
      texto = QStringLiteral(
                  "A parcela com vencimento em %1 não tem um valor válido; receba-a "
                  "pela janela de pagamentos.")
                  .arg(qual);
      break;
    // This text and the next one say that the list was read again, which holds because
    // cmdReceber_Click calls listarParcelas before coming here.
    case SituacaoDoRecebimento::JaPagaOuExcluida:
      texto = QStringLiteral(
                  "A parcela com vencimento em %1 já foi paga ou excluída por outro "
                  "usuário; nada foi recebido. Confira a lista, que foi lida de novo.")
                  .arg(qual);
      break;
    case SituacaoDoRecebimento::AlteradaPorOutroUsuario:
      texto = QStringLiteral(
                  "A parcela com vencimento em %1 foi alterada por outro usuário; "
                  "nada foi recebido. Confira a lista, que foi lida de novo.")
                  .arg(qual);
      break;
  }
  ui::MsgBox(this, texto, ui::Botoes::OK, ui::Icone::Aviso, kTitulo);
}

// The payment is already stored when the question is asked, so answering no only skips the
// printing. The receipt is built from r.recebidas, what was actually recorded, and not from the
// instalments as they were listed.
void frmReceber::oferecerRecibo(const dados::ResultadoDoRecebimento& r, const std::string& forma,
                                relogio::Instante quando) {
  if (ui::MsgBox(this, QStringLiteral("Recebimento registrado. Deseja imprimir o recibo?"),
                 ui::Botoes::YesNo, ui::Icone::Pergunta, kTitulo) != ui::Resposta::Yes)
    return;
  std::vector<dados::Pagamento> pagos;
  for (const dados::ParcelaRecebida& p : r.recebidas) {
    dados::Pagamento pago;
    // Relisting the instalments doesn't move Data1, so the labels still show the client who paid.
    pago.codCliente = lblCodigo->text().toLongLong();
    pago.dtVencimento = p.dtVencimento;
    pago.valor = engine::Value(p.valor);
    pago.multa = p.multa;
    pago.juros = p.juros;
    pago.forma = forma;
    pago.pagoEm = dados::textoDoInstante(quando);
    pagos.push_back(std::move(pago));
  }
  ReciboDePagamento recibo(impressao::lerDadosDaLoja(), pagos, lbNome->text());
  impressao::imprimirComDialogo(this, recibo);
}

// Shows the code to be paid and records nothing: the instalment stays open until Receber is used.
// No form of payment is needed for this.
void frmReceber::cmdPix_Click() {
  const auto lista = escolhidas();
  if (lista.empty()) return;
  const std::optional<engine::Money> valor = ui::lerMoeda(txtValorRecebido->text());
  // A QR code for what "Receber" would then refuse takes money that cannot be recorded; one
  // below half a centavo would carry no amount at all, and the payer would type any.
  dados::ResultadoDoRecebimento previa;
  // Without a readable amount previa keeps its initial state, which is why the tests below look at
  // valor first.
  if (valor) previa = dados::conferirRecebimento(lista, *valor);
  // The unit is a ten-thousandth of a real: 49, or R$ 0,0049, is turned into the "greater than
  // zero" refusal, while 50, or R$ 0,0050, goes through.
  if (valor && previa.situacao == SituacaoDoRecebimento::Recebido && valor->tenThousandths() < 50)
    previa.situacao = SituacaoDoRecebimento::ValorZero;
  if (!valor || previa.situacao != SituacaoDoRecebimento::Recebido) {
    if (!valor)
      ui::MsgBox(this,
                 QStringLiteral("O valor recebido não é um valor em reais (por exemplo, 102,33)."),
                 ui::Botoes::OK, ui::Icone::Aviso, kTitulo);
    else
      mostrarRecusa(previa, lista);
    txtValorRecebido->setFocus();
    txtValorRecebido->selectAll();
    return;
  }
  // The amount is the one typed, which may be a partial payment, and not the total of the
  // selection. A due date of 5 March 2025 gives the parcela text "20250305"; without a valid date
  // the text stays empty.
  CobrancaPorPix cobranca;
  cobranca.valor = *valor;
  cobranca.codigoCliente = lblCodigo->text().toLongLong();
  cobranca.nomeCliente = lbNome->text();
  // The transaction id names the instalment by its due date, yyyymmdd.
  if (const auto dia = lista.front().dtVencimento.toDate(); dia && dia->ok())
    cobranca.parcela = QStringLiteral("%1%2%3")
                           .arg(int(dia->year()), 4, 10, QLatin1Char('0'))
                           .arg(unsigned(dia->month()), 2, 10, QLatin1Char('0'))
                           .arg(unsigned(dia->day()), 2, 10, QLatin1Char('0'));
  abrirPagamentoPorPix(this, cobranca);
}

}  // namespace janelas
