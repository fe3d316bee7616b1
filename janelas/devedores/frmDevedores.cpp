/*
 * Shows the debtors' report in a window, with its totals, and leads from a row to the client's
 * payments. calcular() runs the report under a wait that can be cancelled, then gives the rows to
 * the model and the totals to the labels; abrir() needs it to succeed before the window shows.
 * Headings and combo both sort through the header's indicator, whose changes mostrarOrdem() copies
 * back to the combo. After the payment window closes the report is calculated again. Printing, PDF
 * and CSV take their rows from the model.
 */
#include "janelas/frmDevedores.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "ExportacaoDeDevedores.h"
#include "ModeloDeDevedores.h"
#include "Progresso.h"
#include "dados/Devedores.h"
#include "dados/Tabelas.h"
#include "engine/Condition.h"
#include "engine/Recordset.h"
#include "impressao/Saida.h"
#include "janelas/frmPagamentos.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"
#include "ui/Formato.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

namespace janelas {
namespace {

// One value shared by all windows of this kind, made on first use. While it is empty,
// abrirPagamentosDaLinha() uses abrirPagamentosPadrao().
frmDevedores::AbrirPagamentos& abrirPagamentos() {
  static frmDevedores::AbrirPagamentos abrir;
  return abrir;
}

// The payment window as the menu opens it, then the client found by its code, as a search
// by code in its own panel would.
void abrirPagamentosPadrao(QWidget* janela, std::int64_t codigo) {
  frmPagamentos pagamentos(janela);
  pagamentos.Load();
  // Asked for after Load(); without a recordset the window still opens, with no client searched
  // for.
  if (engine::Recordset* clientes = pagamentos.Data1->Recordset())
    clientes->FindFirst(
        engine::Condition::equals(std::string(dados::tblClientes::Codigo), engine::Value(codigo)));
  pagamentos.exec();
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& legenda) {
  auto* b = new QPushButton(legenda, pai);
  b->setObjectName(QString::fromLatin1(nome));
  // In a dialog, Enter could otherwise press a button that merely had the auto-default setting.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// The totals of the last successful calculation. The list inside `relatorio` is empty after
// calcular(), because the rows live in the model; whoever needs rows has to ask there.
struct frmDevedores::Totais {
  dados::RelatorioDeDevedores relatorio;
};

// Holds for windows already open too, as the value is read when a row is opened. An empty function
// brings the standard payment window back.
void frmDevedores::fixarAbrirPagamentos(AbrirPagamentos abrir) {
  abrirPagamentos() = std::move(abrir);
}

void frmDevedores::fixarEsperaDoProgresso(std::chrono::milliseconds espera) {
  Progresso::fixarEspera(espera);
}

frmDevedores::frmDevedores(engine::Database& banco, QWidget* parent)
    : ui::Form(parent), banco_(banco), totais_(std::make_unique<Totais>()) {
  setObjectName(QStringLiteral("frmDevedores"));
  fecharComEsc();
  setWindowTitle(QStringLiteral("Relatório de Devedores"));
  criarControles();
  resize(960, 600);
}

// Defaulted here, where Totais is complete: the unique_ptr cannot delete a type that is only
// declared.
frmDevedores::~frmDevedores() = default;

void frmDevedores::criarControles() {
  auto* layout = new QVBoxLayout(this);
  modelo = new ModeloDeDevedores(this);
  grdDevedores = new QTableView(this);
  grdDevedores->setObjectName(QStringLiteral("grdDevedores"));
  grdDevedores->setModel(modelo);
  grdDevedores->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdDevedores->setSelectionMode(QAbstractItemView::SingleSelection);
  grdDevedores->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDevedores->setAlternatingRowColors(true);
  grdDevedores->setWordWrap(false);
  grdDevedores->verticalHeader()->hide();
  // Fixed row heights and column widths: nothing is measured over the whole list.
  grdDevedores->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdDevedores->verticalHeader()->setDefaultSectionSize(grdDevedores->fontMetrics().height() + 6);
  // From here on a change of the header's indicator sorts the model.
  grdDevedores->setSortingEnabled(true);
  // Tab goes on to the next control; the arrows move in the list.
  grdDevedores->setTabKeyNavigation(false);
  // A heading is never clipped by the sort indicator beside it.
  const int larguras[] = {60, 220, 105, 125, 105, 105, 90, 100};
  QHeaderView* cabecalho = grdDevedores->horizontalHeader();
  // Starts with what surrounds the columns, the frame on both sides and the vertical scroll bar;
  // the loop adds the final column widths.
  int larguraDaLista = 2 * grdDevedores->frameWidth() +
                       grdDevedores->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int c = 0; c < ModeloDeDevedores::kColunas; ++c) {
    // The wider of the two wins: a heading that needs 72 pixels gets them even where the table
    // above says 60.
    grdDevedores->setColumnWidth(c, std::max(larguras[c], cabecalho->sectionSizeHint(c)));
    larguraDaLista += grdDevedores->columnWidth(c);
  }
  cabecalho->setStretchLastSection(true);
  // Lets eventFilter() see Enter before the table does.
  grdDevedores->installEventFilter(this);
  connect(grdDevedores, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    ui::executar(this, [this, i] { abrirPagamentosDaLinha(i.row()); });
  });
  cboOrdem = new QComboBox(this);
  cboOrdem->setObjectName(QStringLiteral("cboOrdem"));
  // Two entries per column, 16 in all. Their data is a QPoint with the column as x and the
  // Qt::SortOrder as y, so "Nome, de A a Z" carries (1, 0). mostrarOrdem() finds an entry by
  // comparing these points.
  for (int c = 0; c < ModeloDeDevedores::kColunas; ++c) {
    const bool numerica = ModeloDeDevedores::numerica(c);
    const QString titulo = ModeloDeDevedores::titulo(c);
    // The way a first header click sorts comes first.
    cboOrdem->addItem(
        titulo + (numerica ? QStringLiteral(", maior primeiro") : QStringLiteral(", de A a Z")),
        QVariant::fromValue(QPoint(c, numerica ? Qt::DescendingOrder : Qt::AscendingOrder)));
    cboOrdem->addItem(
        titulo + (numerica ? QStringLiteral(", menor primeiro") : QStringLiteral(", de Z a A")),
        QVariant::fromValue(QPoint(c, numerica ? Qt::AscendingOrder : Qt::DescendingOrder)));
  }
  auto* rotuloDaOrdem = new QLabel(QStringLiteral("&Ordenar por:"), this);
  rotuloDaOrdem->setBuddy(cboOrdem);
  auto* ordem = new QHBoxLayout;
  ordem->addWidget(rotuloDaOrdem);
  ordem->addWidget(cboOrdem);
  ordem->addStretch(1);
  layout->addLayout(ordem);
  layout->addWidget(grdDevedores, 1);
  setTabOrder(cboOrdem, grdDevedores);
  // `activated` comes from the user's choice and not from setCurrentIndex(), so mostrarOrdem() can
  // move the combo without starting another sort.
  connect(cboOrdem, &QComboBox::activated, this, [this](int i) {
    const QPoint escolhida = cboOrdem->itemData(i).toPoint();
    grdDevedores->sortByColumn(escolhida.x(), Qt::SortOrder(escolhida.y()));
  });
  // Catches a click on a heading, a choice in the combo and the order set by calcular() alike.
  connect(cabecalho, &QHeaderView::sortIndicatorChanged, this, [this] { mostrarOrdem(); });
  // Wide enough to show every column whole.
  const QMargins margens = layout->contentsMargins();
  // The base widths add up to 910 pixels. Wide headings may raise that, but the minimum stops at
  // 1200 and the list then scrolls sideways.
  setMinimumWidth(std::min(larguraDaLista + margens.left() + margens.right(), 1200));

  auto* resumo = new QGridLayout;
  lblDevedores = new QLabel(this);
  lblDevedores->setObjectName(QStringLiteral("lblDevedores"));
  lblTotalVencido = new QLabel(this);
  lblTotalVencido->setObjectName(QStringLiteral("lblTotalVencido"));
  lblTotalAVencer = new QLabel(this);
  lblTotalAVencer->setObjectName(QStringLiteral("lblTotalAVencer"));
  resumo->addWidget(lblDevedores, 0, 0);
  resumo->addWidget(lblTotalVencido, 0, 1);
  resumo->addWidget(lblTotalAVencer, 0, 2);
  // One label for each range of days late, side by side in the second row. calcular() fills them
  // by the same index, so both loops must keep the same count.
  for (int i = 0; i < 5; ++i) {
    lblFaixas[i] = new QLabel(this);
    lblFaixas[i]->setObjectName(QStringLiteral("lblFaixa%1").arg(i));
    resumo->addWidget(lblFaixas[i], 1, i);
  }
  // This label and the next span the five columns and stay hidden until calcular() has a text for
  // them.
  lblSemData = new QLabel(this);
  lblSemData->setObjectName(QStringLiteral("lblSemData"));
  lblSemData->hide();
  resumo->addWidget(lblSemData, 2, 0, 1, 5);
  lblSemValor = new QLabel(this);
  lblSemValor->setObjectName(QStringLiteral("lblSemValor"));
  lblSemValor->hide();
  resumo->addWidget(lblSemValor, 3, 0, 1, 5);
  layout->addLayout(resumo);

  auto* botoes = new QHBoxLayout;
  cmdImprimir = botao(this, "cmdImprimir", QStringLiteral("&Imprimir..."));
  cmdSalvarPdf = botao(this, "cmdSalvarPdf", QStringLiteral("Salvar &PDF..."));
  cmdExportarCsv = botao(this, "cmdExportarCsv", QStringLiteral("Exportar &CSV..."));
  cmdFechar = botao(this, "cmdFechar", QStringLiteral("&Fechar"));
  botoes->addWidget(cmdImprimir);
  botoes->addWidget(cmdSalvarPdf);
  botoes->addWidget(cmdExportarCsv);
  botoes->addStretch(1);
  botoes->addWidget(cmdFechar);
  layout->addLayout(botoes);
  ui::conectar(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
  ui::conectar(cmdSalvarPdf, &QPushButton::clicked, this, [this] { cmdSalvarPdf_Click(); });
  ui::conectar(cmdExportarCsv, &QPushButton::clicked, this, [this] { cmdExportarCsv_Click(); });
  connect(cmdFechar, &QPushButton::clicked, this, [this] { close(); });
}

// Calculates before showing anything: if that fails or is cancelled, the window does not appear
// and the result is 0, the value of QDialog::Rejected.
int frmDevedores::abrir() {
  if (!calcular()) return 0;
  return ShowModal();
}

bool frmDevedores::calcular() {
  // Before the window is visible the wait belongs to its parent, the window the user is looking
  // at.
  Progresso progresso(isVisible() ? this : parentWidget(),
                      QStringLiteral("Calculando os devedores..."));
  std::optional<dados::RelatorioDeDevedores> relatorio;
  const bool ok = ui::executar(this, [&] {
    relatorio = dados::calcularDevedores(banco_, relogio::agora(),
                                         [&progresso] { return progresso.continuar(); });
  });
  // Nothing in the window has changed up to here, so false leaves the former rows and totals in
  // place.
  if (!ok || !relatorio) return false;

  totais_->relatorio = std::move(*relatorio);
  dados::RelatorioDeDevedores& r = totais_->relatorio;
  // The list keeps the column and direction the user chose.
  const int coluna = grdDevedores->horizontalHeader()->sortIndicatorSection();
  const Qt::SortOrder ordem = grdDevedores->horizontalHeader()->sortIndicatorOrder();
  // The rows move to the model while the totals stay in `r`, which the labels below and the later
  // exports read. This also resets the model's order, so the user's column and direction had to be
  // read first.
  modelo->definir(std::move(r.devedores));
  // A moved-from list may hold anything valid; clear() makes it surely empty.
  r.devedores.clear();
  // In a visible window the indicator already stands at the user's column, so the model alone is
  // sorted. On the first opening the indicator is set instead, to the order the rows came in, and
  // sort() finds nothing to do.
  if (isVisible() && coluna >= 0 && coluna < ModeloDeDevedores::kColunas)
    modelo->sort(coluna, ordem);
  else
    grdDevedores->horizontalHeader()->setSortIndicator(ModeloDeDevedores::kValorVencido,
                                                       Qt::DescendingOrder);

  lblDevedores->setText(QStringLiteral("Devedores: ") +
                        ui::localeBrasil().toString(modelo->rowCount()));
  lblTotalVencido->setText(QStringLiteral("Total vencido: ") + ui::formatarMoeda(r.totalVencido));
  lblTotalAVencer->setText(QStringLiteral("Total a vencer: ") + ui::formatarMoeda(r.totalAVencer));
  for (int i = 0; i < 5; ++i)
    lblFaixas[i]->setText(QString::fromUtf8(dados::kFaixasDeAtraso[std::size_t(i)]) +
                          QStringLiteral(": ") +
                          ui::formatarMoeda(r.vencidoPorAtraso[std::size_t(i)]));
  lblSemData->setText(textoDoVencidoSemData(r));
  // Set on each calculation, because a payment may have removed the last such instalment, or a new
  // one may have come up.
  lblSemData->setVisible(!lblSemData->text().isEmpty());
  lblSemValor->setText(textoDoVencidoSemValor(r));
  lblSemValor->setVisible(!lblSemValor->text().isEmpty());
  return true;
}

// Enter on the list opens the payments of the current row, as a double click does.
bool frmDevedores::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == grdDevedores && evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
      const QModelIndex atual = grdDevedores->currentIndex();
      if (atual.isValid())
        ui::executar(this, [this, atual] { abrirPagamentosDaLinha(atual.row()); });
      // Swallowed even with no current row, so that Enter does not travel on to the dialog and its
      // buttons.
      return true;
    }
  }
  return ui::Form::eventFilter(objeto, evento);
}

// Brings the combo in line with the header. If no entry matches the indicator, the combo keeps its
// present choice.
void frmDevedores::mostrarOrdem() {
  const QHeaderView* cabecalho = grdDevedores->horizontalHeader();
  const QPoint atual(cabecalho->sortIndicatorSection(), int(cabecalho->sortIndicatorOrder()));
  for (int i = 0; i < cboOrdem->count(); ++i)
    if (cboOrdem->itemData(i).toPoint() == atual) cboOrdem->setCurrentIndex(i);
}

void frmDevedores::abrirPagamentosDaLinha(int linha) {
  if (linha < 0 || linha >= modelo->rowCount()) return;
  // The code is read before the payment window opens; the row number may mean another client once
  // the list is calculated again.
  const std::int64_t codigo = modelo->devedor(linha).codigo;
  if (abrirPagamentos())
    abrirPagamentos()(this, codigo);
  else
    abrirPagamentosPadrao(this, codigo);
  // A payment made there changes the list; cancelled, the report closes as it opened.
  if (!calcular()) reject();
}

void frmDevedores::cmdImprimir_Click() {
  // Built anew at each click, so the paper follows the order the list has at that moment.
  auto impresso = impressoDeDevedores(*modelo, totais_->relatorio);
  impressao::imprimirComDialogo(this, *impresso);
}

void frmDevedores::cmdSalvarPdf_Click() {
  auto impresso = impressoDeDevedores(*modelo, totais_->relatorio);
  impressao::salvarPdfComDialogo(this, *impresso, nomeSugerido(totais_->relatorio, "pdf"));
}

void frmDevedores::cmdExportarCsv_Click() {
  const QString caminho = impressao::escolherArquivoParaSalvar(
      this, QStringLiteral("Exportar CSV"), nomeSugerido(totais_->relatorio, "csv"),
      QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
  // No path was chosen, so there is nothing to write or to announce.
  if (caminho.isEmpty()) return;
  // Throws when the file cannot be written, so the message below appears only after a complete
  // export.
  exportarCsv(caminho, *modelo);
  ui::MsgBox(this, QStringLiteral("Os devedores foram exportados para \"%1\".").arg(caminho),
             ui::Botoes::OK, ui::Icone::Informacao, windowTitle());
}

}  // namespace janelas
