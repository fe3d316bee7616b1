/*
 * Lets the user find a client, lists that client's open instalments and prints them or saves them
 * as a PDF booklet. Two hidden navigators carry the data: when Data1 moves, its handler points
 * Data2 at the new client's instalments, and Data2's Reposition refills the grid and switches the
 * output buttons. The grid and the booklet both take their rows from parcelasDe, so they agree on
 * order and numbering. Both output commands refresh Data2 first and then build the booklet from
 * what it holds.
 */
#include "janelas/frmCarne.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "ImpressoDoCarne.h"
#include "dados/Tabelas.h"
#include "engine/Recordset.h"
#include "impressao/Saida.h"
#include "janelas/Controles.h"
#include "janelas/PainelProcura.h"
#include "ui/Data.h"
#include "ui/Formato.h"
#include "ui/Geometria.h"
#include "ui/Guarda.h"
#include "ui/Rotulo.h"

namespace janelas {
namespace {

// The layout, in twips.
constexpr Posicao kJanela{2205, 2400, 6585, 6000};
constexpr int kPainelLeft = 240, kPainelTop = 120;
constexpr Posicao kLabel3{240, 1560, 540, 195};
constexpr Posicao kLblCodigo{1320, 1560, 75, 195};
constexpr Posicao kLabel4{240, 1920, 465, 195};
constexpr Posicao kLbNome{1320, 1920, 75, 195};
constexpr Posicao kGrade{240, 2280, 6015, 2760};
// Shares the grid's top left corner because it takes the grid's place: Data2_Reposition shows one
// and hides the other.
constexpr Posicao kSemParcelas{240, 2280, 6015, 285};
constexpr Posicao kImprimir{240, 5280, 1215, 375};
constexpr Posicao kSalvarPdf{1560, 5280, 1215, 375};
constexpr Posicao kFechar{5040, 5280, 1215, 375};

const QColor kAzul(0, 0, 255);

QPushButton* botao(QWidget* pai, const char* nome, const QString& legenda, const Posicao& p) {
  auto* b = new QPushButton(legenda, pai);
  b->setObjectName(QString::fromLatin1(nome));
  // In a dialog, an auto-default button can be pressed by Enter typed in another field; turning it
  // off keeps Enter in a search box from printing.
  b->setAutoDefault(false);
  posicionar(b, p);
  return b;
}

// The instalments listed now, by due date (the set lists them in key order), read as the
// register reads them (a "dd/mm/yyyy" text is that day); those whose due date is no date come
// last, in key order, and none is left out.
std::vector<ParcelaDoCarne> parcelasDe(const ui::Data& parcelas) {
  std::vector<ParcelaDoCarne> lista;
  const engine::Recordset* rs = parcelas.Recordset();
  // Without an open recordset the list is empty, which the callers treat like a client with no
  // open instalments.
  if (!rs) return lista;
  const int data = rs->fieldIndex(dados::tblVencimentos::dtVencimento);
  const int valor = rs->fieldIndex(dados::tblVencimentos::Valor);
  // Rows are read by index through a const recordset, not with MoveNext: this runs inside Data2's
  // Reposition handler, and a move would raise that event again.
  for (long i = 0; i < rs->RecordCount(); ++i) {
    const std::vector<engine::Value> linha = rs->peekRow(i);
    auto dia = linha[std::size_t(data)].toDate();
    // A day can be present and still not exist, such as 31/02/2026. It becomes none here because
    // the sort's conversion to sys_days would silently count it on to 03/03/2026.
    if (dia && !dia->ok()) dia.reset();
    lista.push_back({dia, linha[std::size_t(valor)].toMoney()});
  }
  // The sort has to be stable: instalments due on the same day, and those without a day, compare
  // as equal and keep the key order they were read in.
  std::stable_sort(
      lista.begin(), lista.end(), [](const ParcelaDoCarne& a, const ParcelaDoCarne& b) {
        // With a day missing, has_value() decides: true > false puts the dated one first, and two
        // undated ones give false both ways, as a strict ordering needs. So none, 10/03, 05/02
        // becomes 05/02, 10/03, none.
        if (!a.vencimento || !b.vencimento)
          return a.vencimento.has_value() > b.vencimento.has_value();
        return std::chrono::sys_days{*a.vencimento} < std::chrono::sys_days{*b.vencimento};
      });
  return lista;
}

}  // namespace

frmCarne::frmCarne(QWidget* parent) : ui::Form(parent) {
  setObjectName(QStringLiteral("frmCarne"));
  fecharComEsc();
  setWindowTitle(QStringLiteral("Carnê de Pagamento"));
  criarControles();
  // Needs the controls already created, since it connects from their pointers.
  conectarEventos();
  ui::posicionarJanela(this, kJanela.left, kJanela.top, kJanela.width, kJanela.height);
}

void frmCarne::criarControles() {
  painelProcura = new PainelProcura(this);
  painelProcura->posicionar(kPainelLeft, kPainelTop);
  // The labels find their navigator by this name, so it must stay equal to the object name given
  // to Data1 further down.
  const QString clientes = QStringLiteral("Data1");
  Label3 = novoRotulo(this, "Label3", QStringLiteral("Código:"), kLabel3);
  lblCodigo = novoRotuloVinculado(this, "lblCódigo", kLblCodigo, kAzul, clientes,
                                  dados::tblClientes::Codigo);
  Label4 = novoRotulo(this, "Label4", QStringLiteral("Nome:"), kLabel4);
  lbNome = novoRotuloVinculado(this, "lbNome", kLbNome, kAzul, clientes, dados::tblClientes::Nome);

  grdParcelas = new QTableWidget(0, 3, this);
  grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
  grdParcelas->setHorizontalHeaderLabels(
      {QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
  grdParcelas->verticalHeader()->hide();
  grdParcelas->verticalHeader()->setDefaultSectionSize(grdParcelas->fontMetrics().height() + 6);
  grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdParcelas->horizontalHeader()->setStretchLastSection(true);
  posicionar(grdParcelas, kGrade);

  lblSemParcelas = new QLabel(QStringLiteral("Este cliente não tem parcelas em aberto."), this);
  lblSemParcelas->setObjectName(QStringLiteral("lblSemParcelas"));
  posicionar(lblSemParcelas, kSemParcelas);
  lblSemParcelas->hide();

  cmdImprimir = botao(this, "cmdImprimir", QStringLiteral("&Imprimir..."), kImprimir);
  // "P" is the search panel's "&Procurar".
  cmdSalvarPdf = botao(this, "cmdSalvarPdf", QStringLiteral("Salvar P&DF..."), kSalvarPdf);
  cmdFechar = botao(this, "cmdFechar", QStringLiteral("&Fechar"), kFechar);
  // Both output buttons start disabled; Data2_Reposition enables them once there is an instalment
  // to put in a booklet.
  cmdImprimir->setEnabled(false);
  cmdSalvarPdf->setEnabled(false);

  // Neither bar is shown: the client changes through the search panel, and the instalments
  // are all listed.
  Data1 = novoNavegador(this, "Data1", {240, 5760, 4575, 375});
  Data2 = novoNavegador(this, "Data2", {240, 5760, 4575, 375});
  Data1->hide();
  Data2->hide();
}

void frmCarne::conectarEventos() {
  ui::conectar(Data1, &ui::Data::Reposition, this, [this] { Data1_Reposition(); });
  ui::conectar(Data2, &ui::Data::Reposition, this, [this] { Data2_Reposition(); });
  ui::conectar(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
  ui::conectar(cmdSalvarPdf, &QPushButton::clicked, this, [this] { cmdSalvarPdf_Click(); });
  connect(cmdFechar, &QPushButton::clicked, this, [this] { close(); });
  ui::conectar(painelProcura->cmdProcurar, &QPushButton::clicked, this,
               [this] { painelProcura->procurar(*Data1); });
  ui::conectar(painelProcura->txtCodProc, &QLineEdit::textChanged, this,
               [this] { painelProcura->atualizarOperador(); });
  ui::conectar(painelProcura->txtNomeProc, &QLineEdit::textChanged, this,
               [this] { painelProcura->atualizarOperador(); });
}

void frmCarne::Form_Load() {
  painelProcura->preencherOperadores();
  // The program's kinds for each field, as the register reads them: a hand-made file's
  // "15/02/2026" in a TEXT column is that day.
  apontarParaOBanco(*Data1);
  // Both navigators get their database before Data1 gets its table, because Data1's Reposition
  // handler goes straight on to query through Data2.
  apontarParaOBanco(*Data2);
  Data1->setRecordSource(texto(dados::tblClientes::tabela));
}

// With no current client the code is none, and Data2 is given a query that lists nothing, so the
// previous client's instalments do not linger in the grid.
void frmCarne::Data1_Reposition() { listarParcelasEmAberto(*Data2, codigoDoClienteAtual(*Data1)); }

void frmCarne::Data2_Reposition() {
  const std::vector<ParcelaDoCarne> parcelas = parcelasDe(*Data2);
  // The rows must exist before setItem fills them. A shorter list also drops the surplus rows
  // here, and the table deletes the items it replaces.
  grdParcelas->setRowCount(int(parcelas.size()));
  for (std::size_t i = 0; i < parcelas.size(); ++i) {
    const int l = int(i);
    // The number is the place in the sorted list of open instalments, not a stored one: a client
    // with three left open sees "1 de 3" to "3 de 3", however many were paid before.
    auto* n = new QTableWidgetItem(QStringLiteral("%1 de %2").arg(l + 1).arg(parcelas.size()));
    auto* v = new QTableWidgetItem(textoDoVencimento(parcelas[i]));
    auto* r = new QTableWidgetItem(textoDoValor(parcelas[i]));
    r->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdParcelas->setItem(l, 0, n);
    grdParcelas->setItem(l, 1, v);
    grdParcelas->setItem(l, 2, r);
  }
  // An empty grid has two causes, a client with nothing open or no client at all, and the message
  // tells them apart.
  const bool temCliente = codigoDoClienteAtual(*Data1).has_value();
  const bool tem = !parcelas.empty();
  grdParcelas->setVisible(tem);
  lblSemParcelas->setText(temCliente ? QStringLiteral("Este cliente não tem parcelas em aberto.")
                                     : QStringLiteral("Nenhum cliente escolhido."));
  lblSemParcelas->setVisible(!tem);
  cmdImprimir->setEnabled(tem);
  cmdSalvarPdf->setEnabled(tem);
}

namespace {
std::unique_ptr<ImpressoDoCarne> carneAtual(const ui::Data& clientes, const ui::Data& parcelas) {
  const auto codigo = codigoDoClienteAtual(clientes);
  std::vector<ParcelaDoCarne> lista = parcelasDe(parcelas);
  // A null result means there is nothing to print; both callers then open no dialog.
  if (!codigo || lista.empty()) return nullptr;
  // No null check is needed: codigoDoClienteAtual gives a code only when the recordset is open and
  // on a row.
  const engine::Recordset* rs = clientes.Recordset();
  const QString nome = QString::fromStdString(rs->Field(dados::tblClientes::Nome).toText());
  return std::make_unique<ImpressoDoCarne>(*codigo, nome, std::move(lista),
                                           impressao::lerDadosDaLoja());
}
}  // namespace

void frmCarne::cmdImprimir_Click() {
  // The list is read again: a booklet never shows what was paid meanwhile.
  Data2->Refresh();
  if (auto carne = carneAtual(*Data1, *Data2)) impressao::imprimirComDialogo(this, *carne);
}

void frmCarne::cmdSalvarPdf_Click() {
  Data2->Refresh();
  // Used for the suggested file name, "carne-cliente-42.pdf" for client 42. The fallback 0 never
  // reaches a name, because carneAtual returns null when there is no code.
  const auto codigo = codigoDoClienteAtual(*Data1);
  if (auto carne = carneAtual(*Data1, *Data2))
    impressao::salvarPdfComDialogo(this, *carne,
                                   QStringLiteral("carne-cliente-%1.pdf").arg(codigo.value_or(0)));
}

}  // namespace janelas
