/*
 * Shows the open instalments of one client and marks the current one as paid. Control runs as a
 * chain of events: the search panel moves Data1 over the clients, Data1's Reposition loads that
 * client's instalments into Data2, and Data2's Reposition updates the caption, the overdue mark
 * and the payment button. The labels are bound to fields of the two navigators. A payment is
 * confirmed by the user, carried out by pagarParcelaAtual, and followed by a refresh of Data2 and,
 * if it was not recorded, a message.
 */
#include "janelas/frmPagamentos.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <optional>
#include <string>

#include "PagamentoDaParcela.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Recordset.h"
#include "janelas/Controles.h"
#include "janelas/PainelProcura.h"
#include "relogio/Relogio.h"
#include "ui/BotaoDeLegendaLonga.h"
#include "ui/Data.h"
#include "ui/Formato.h"
#include "ui/Geometria.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"
#include "ui/Rotulo.h"
#include "ui/Vinculo.h"

namespace janelas {
namespace {

// The layout, in twips.
constexpr Posicao kJanela{2205, 3315, 6585, 3780};
constexpr int kPainelLeft = 240, kPainelTop = 120;
constexpr Posicao kLabel3{240, 1560, 540, 195};
constexpr Posicao kLblCodigo{1320, 1560, 75, 195};
constexpr Posicao kLabel4{240, 1920, 465, 195};
constexpr Posicao kLbNome{1320, 1920, 75, 195};
constexpr Posicao kFrame2{240, 2280, 4575, 50};
constexpr Posicao kLabel5{240, 2400, 405, 195};
constexpr Posicao kLblValor{1320, 2400, 75, 195};
constexpr Posicao kLabel6{240, 2760, 885, 195};
constexpr Posicao kLblVencimento{1320, 2760, 75, 195};
constexpr Posicao kLblVencida{2760, 2760, 705, 195};
constexpr Posicao kCmdPagou{3600, 2520, 1215, 495};
constexpr Posicao kData2{240, 3240, 4575, 375};
constexpr Posicao kData1{4920, 3240, 1215, 345};

const QColor kAzul(0, 0, 255);
const QColor kVermelho(255, 0, 0);

const QString kPergunta = QStringLiteral("Confirma o pagamento desta parcela?");
const QString kTituloDaPergunta = QStringLiteral("Pagamento");
const QString kJaPagaOuExcluida =
    QStringLiteral("Esta parcela já foi paga ou excluída por outro usuário.");
const QString kAlteradaPorOutroUsuario = QStringLiteral(
    "Esta parcela foi alterada por outro usuário. Confira o valor e o vencimento "
    "mostrados agora e confirme o pagamento de novo.");

}  // namespace

frmPagamentos::frmPagamentos(QWidget* parent) : ui::Form(parent) {
  setObjectName(QStringLiteral("frmPagamentos"));
  setWindowTitle(QStringLiteral("Pagamentos"));
  // The controls have to exist before the next two calls, which use their pointers to connect
  // signals and set the focus order.
  criarControles();
  conectarEventos();
  definirOrdemDeFoco();
  ui::posicionarJanela(this, kJanela.left, kJanela.top, kJanela.width, kJanela.height);
}

void frmPagamentos::criarControles() {
  // Created first, so that it heads the window's focus chain and has the focus when the
  // window opens, as the first control of the focus order.
  criarBotaoPagou();
  painelProcura = new PainelProcura(this);
  painelProcura->posicionar(kPainelLeft, kPainelTop);

  criarDadosDoCliente();
  Frame2 = new QFrame(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setFrameShape(QFrame::HLine);
  Frame2->setFrameShadow(QFrame::Sunken);
  posicionar(Frame2, kFrame2);
  criarDadosDaParcela();

  Data2 = novoNavegador(this, "Data2", kData2);
  Data1 = novoNavegador(this, "Data1", kData1);
  // The client changes only through the search panel.
  Data1->hide();
}

void frmPagamentos::criarDadosDoCliente() {
  // The labels refer to their navigator by name, because Data1 itself is created later in
  // criarControles. The text must match the name given to novoNavegador there, and the same goes
  // for "Data2" in criarDadosDaParcela.
  const QString navegador = QStringLiteral("Data1");
  Label3 = novoRotulo(this, "Label3", QStringLiteral("Código:"), kLabel3);
  lblCodigo = novoRotuloVinculado(this, "lblCódigo", kLblCodigo, kAzul, navegador,
                                  dados::tblClientes::Codigo);
  Label4 = novoRotulo(this, "Label4", QStringLiteral("Nome:"), kLabel4);
  lbNome = novoRotuloVinculado(this, "lbNome", kLbNome, kAzul, navegador, dados::tblClientes::Nome);
}

void frmPagamentos::criarDadosDaParcela() {
  const QString navegador = QStringLiteral("Data2");
  Label5 = novoRotulo(this, "Label5", QStringLiteral("Valor:"), kLabel5);
  lblValor = novoRotuloVinculado(this, "lblValor", kLblValor, kAzul, navegador,
                                 dados::tblVencimentos::Valor);
  Label6 = novoRotulo(this, "Label6", QStringLiteral("Vencimento:"), kLabel6);
  // A bound date shows day first with its full year.
  lblVencimento = novoRotuloVinculado(this, "lblVencimento", kLblVencimento, kAzul, navegador,
                                      dados::tblVencimentos::dtVencimento);

  // Unlike the other values, this label is not bound to a field: Data2_Reposition shows or hides
  // it for the current row.
  lblVencida = novoRotulo(this, "lblVencida", QStringLiteral("Vencida"), kLblVencida);
  lblVencida->setFont(fonteDeDestaque());
  pintar(lblVencida, kVermelho);
  // Sized after the font is set, as the text may need a different size in it from the one in
  // kLblVencida.
  lblVencida->adjustSize();
  lblVencida->hide();
}

void frmPagamentos::criarBotaoPagou() {
  cmdPagou = new ui::BotaoDeLegendaLonga(QStringLiteral("Efetuou Pagamento"), this);
  cmdPagou->setObjectName(QStringLiteral("cmdPagou"));
  // Inside a dialog a push button defaults to pressing itself on Enter; no button may.
  cmdPagou->setAutoDefault(false);
  cmdPagou->setDefault(false);
  posicionar(cmdPagou, kCmdPagou);
  // Stays disabled until Data2_Reposition finds at least one instalment.
  cmdPagou->setEnabled(false);
}

void frmPagamentos::conectarEventos() {
  ui::conectar(Data1, &ui::Data::Reposition, this, [this] { Data1_Reposition(); });
  ui::conectar(Data2, &ui::Data::Reposition, this, [this] { Data2_Reposition(); });
  ui::conectar(lblValor, &ui::Rotulo::Change, this, [this] { lblValor_Change(); });
  ui::conectar(cmdPagou, &QPushButton::clicked, this, [this] { cmdPagou_Click(); });
  ui::conectar(painelProcura->cmdProcurar, &QPushButton::clicked, this,
               [this] { cmdProcurar_Click(); });
  ui::conectar(painelProcura->txtCodProc, &QLineEdit::textChanged, this,
               [this] { txtCodProc_Change(); });
  ui::conectar(painelProcura->txtNomeProc, &QLineEdit::textChanged, this,
               [this] { txtNomeProc_Change(); });
}

void frmPagamentos::definirOrdemDeFoco() {
  QWidget* const ordem[] = {cmdPagou, painelProcura->cboOP, painelProcura->cmdProcurar,
                            painelProcura->txtNomeProc, painelProcura->txtCodProc};
  // Each call places one control right after the one before it, so the pairs must be linked in
  // list order: first cboOP after cmdPagou, then cmdProcurar after cboOP, and so on to txtCodProc.
  for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
}

void frmPagamentos::Form_Load() {
  painelProcura->preencherOperadores();
  apontarParaOBanco(*Data1);
  // Data2 is given its database before Data1 gets a record source, because Data1's Reposition
  // lists the instalments through Data2.
  apontarParaOBanco(*Data2);
  Data1->setRecordSource(texto(dados::tblClientes::tabela));
}

void frmPagamentos::Data1_Reposition() {
  // Links the two navigators: when the client changes, the instalments of the former one are
  // replaced, so the row offered for payment belongs to the client shown.
  listarParcelasEmAberto(*Data2, codigoDoClienteAtual(*Data1));
}

void frmPagamentos::Data2_Reposition() {
  const engine::Recordset* parcelas = Data2->Recordset();
  // Positions count from zero and the caption from one: position 2 of 5 rows reads "Parcela 3 de
  // 5". With no result set, -1 and 0 give "Parcela 0 de 0".
  const long posicao = parcelas ? parcelas->AbsolutePosition() : -1;
  const long total = parcelas ? parcelas->RecordCount() : 0;
  Data2->setCaption(QStringLiteral("Parcela %1 de %2 restante(s)...").arg(posicao + 1).arg(total));
  // Hidden first and shown again only for an overdue row, so the mark of the previous instalment
  // cannot linger. The BOF and EOF tests come before the due date is read, since an empty list has
  // no current row.
  lblVencida->hide();
  if (parcelas && !parcelas->isEOF() && !parcelas->isBOF() &&
      dados::estaVencida(parcelas->Field(dados::tblVencimentos::dtVencimento), relogio::agora()))
    lblVencida->show();
  cmdPagou->setEnabled(total > 0);
}

void frmPagamentos::lblValor_Change() {
  const QString valor = lblValor->Caption();
  // The caption just received is read back as a value and replaced by its currency form. An empty
  // one is left alone, so no amount appears when there is no instalment.
  if (!valor.isEmpty())
    lblValor->setCaption(ui::Format(engine::Value(valor.toStdString()), u"Currency"));
}

void frmPagamentos::cmdPagou_Click() {
  engine::Recordset* parcelas = Data2->Recordset();
  // The button depends on the number of rows, not on there being a current one, so that is checked
  // here before asking.
  if (!parcelas || parcelas->isEOF() || parcelas->isBOF()) return;
  // The question is asked before pagarParcelaAtual opens its transaction, so no write lock is held
  // while the user decides.
  if (ui::MsgBox(this, kPergunta, ui::Botoes::OKCancel, ui::Icone::Pergunta, kTituloDaPergunta) !=
      ui::Resposta::OK)
    return;
  // Rows paid, deleted or altered by others come back as results; other engine errors are thrown
  // on from here, and then neither the refresh nor the message below takes place.
  const ResultadoDoPagamento resultado = pagarParcelaAtual(*Data2->Database(), *parcelas);
  // Whatever happened, the list shows the store as it is now, under the message if there is one.
  Data2->Refresh();
  avisarSeNaoRegistrado(resultado);
}

void frmPagamentos::cmdProcurar_Click() { painelProcura->procurar(*Data1); }

// Both boxes call the same update, because the operator applies only when both have text, and a
// change in either one can alter that.
void frmPagamentos::txtCodProc_Change() { painelProcura->atualizarOperador(); }

void frmPagamentos::txtNomeProc_Change() { painelProcura->atualizarOperador(); }

void frmPagamentos::avisarSeNaoRegistrado(ResultadoDoPagamento resultado) {
  // There is no default branch, so a compiler that warns about unhandled enumerators can point
  // here when a result is added. A recorded payment gets no message: the refreshed list is the
  // answer.
  switch (resultado) {
    case ResultadoDoPagamento::Registrado:
      return;
    case ResultadoDoPagamento::JaPagaOuExcluida:
      ui::MsgBox(this, kJaPagaOuExcluida, ui::Botoes::OK, ui::Icone::Informacao);
      return;
    case ResultadoDoPagamento::AlteradaPorOutroUsuario:
      ui::MsgBox(this, kAlteradaPorOutroUsuario, ui::Botoes::OK, ui::Icone::Informacao);
      return;
  }
}

}  // namespace janelas
