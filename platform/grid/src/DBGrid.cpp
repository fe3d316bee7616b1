#include "grid/DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

#include "GradeModel.h"
#include "engine/EngineError.h"
#include "ui/Data.h"

namespace grid {
namespace {

// Widths come from the header and the first rows only: measuring every row of a client with
// thousands of instalments would cost more than the grid is worth.
constexpr int kLinhasMedidas = 50;
constexpr int kFolgaDaCelula = 14;

}  // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new GradeModel(this)) {
  setModel(model_);
  configurarAparencia();
  connect(qApp, &QApplication::focusChanged, this, &DBGrid::aoMudarOFoco);
}

DBGrid::~DBGrid() {
  // The model unregisters from the set while the navigator is still known.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  delete model_;
  model_ = nullptr;
}

void DBGrid::configurarAparencia() {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // Tab belongs to the window's focus order, as in the other controls.
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);

  QHeaderView* linhas = verticalHeader();
  linhas->setSectionResizeMode(QHeaderView::Fixed);
  linhas->setDefaultSectionSize(fontMetrics().height() + 6);
  linhas->setMinimumSectionSize(fontMetrics().height() + 6);
  linhas->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("✎")) + 12);
  linhas->setSectionsClickable(true);
  linhas->setHighlightSections(false);

  QHeaderView* colunas = horizontalHeader();
  colunas->setSectionResizeMode(QHeaderView::Interactive);
  colunas->setHighlightSections(false);
  colunas->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void DBGrid::setDataSource(ui::Data* navigator) {
  if (navigator_ == navigator) return;
  if (navigator_) {
    disconnect(navigator_, nullptr, this, nullptr);
    desligar();
  }
  navigator_ = navigator;
  if (!navigator_) return;
  connect(navigator_, &ui::Data::aberto, this, &DBGrid::religar);
  connect(navigator_, &QObject::destroyed, this, [this] {
    // The set went with its navigator; nothing of it may be touched any more.
    navigator_ = nullptr;
    model_->vincular(nullptr);
  });
  religar();
}

void DBGrid::religar() {
  correcao_.reset();
  const QScopedValueRollback<bool> seguindo(sincronizando_, true);
  model_->vincular(navigator_ ? navigator_->Recordset() : nullptr);
  aplicarColunas();
  ajustarLarguras();
  seguirLinhaAtual();
}

void DBGrid::desligar() { model_->vincular(nullptr); }

int DBGrid::columnCount() const { return model_->columnCount(); }

DBGrid::Column& DBGrid::Columns(int index) {
  const int campos = model_->recordset() ? model_->columnCount() : -1;
  if (index < 0 || (campos >= 0 && index >= campos))
    throw engine::EngineError(
        QStringLiteral("A grade não tem a coluna %1: ela tem %2 colunas, contadas a partir de 0.")
            .arg(index)
            .arg(std::max(campos, 0))
            .toStdString(),
        engine::EngineError::kNoSuchField);
  const auto i = static_cast<std::size_t>(index);
  if (columns_.size() <= i) columns_.resize(i + 1);
  if (!columns_[i]) columns_[i].reset(new Column(this, index));
  return *columns_[i];
}

bool DBGrid::colunaVisivel(int index) const {
  const auto i = static_cast<std::size_t>(index);
  return i >= ocultas_.size() || !ocultas_[i];
}

// Hidden columns and formats belong to the column number and outlive each reopening, so a
// window's settings made once stay until it changes them.
void DBGrid::aplicarColunas() {
  for (int c = 0; c < model_->columnCount(); ++c) setColumnHidden(c, !colunaVisivel(c));
}

void DBGrid::ajustarLarguras(bool soAlargar) {
  const QFontMetrics medida(font());
  const QFontMetrics medidaDoCabecalho(horizontalHeader()->font());
  const int linhas = std::min(model_->linhaNova(), kLinhasMedidas);
  for (int c = 0; c < model_->columnCount(); ++c) {
    int largura = medidaDoCabecalho.horizontalAdvance(
        model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int l = 0; l < linhas; ++l)
      largura = std::max(largura, medida.horizontalAdvance(model_->textoDaCelula(l, c)));
    largura += kFolgaDaCelula;
    if (!soAlargar || largura > columnWidth(c)) setColumnWidth(c, largura);
  }
}

// The first rows of an empty grid (a plan just made) need room for their amounts; a width the
// user chose is never narrowed.
void DBGrid::linhasMudaram() {
  if (model_->linhaNova() <= kLinhasMedidas) ajustarLarguras(true);
}

engine::Value DBGrid::Column::Value() const {
  const engine::Recordset* rs = grid_->model_->recordset();
  if (!rs || index_ >= rs->fieldCount()) return {};
  return rs->Field(index_);
}

bool DBGrid::Column::Visible() const { return grid_->colunaVisivel(index_); }

void DBGrid::Column::setVisible(bool visible) {
  const auto i = static_cast<std::size_t>(index_);
  if (grid_->ocultas_.size() <= i) grid_->ocultas_.resize(i + 1, false);
  grid_->ocultas_[i] = !visible;
  if (index_ < grid_->model_->columnCount()) grid_->setColumnHidden(index_, !visible);
}

QString DBGrid::Column::NumberFormat() const {
  const auto i = static_cast<std::size_t>(index_);
  return i < grid_->numberFormats_.size() ? grid_->numberFormats_[i] : QString();
}

void DBGrid::Column::setNumberFormat(const QString& format) {
  const auto i = static_cast<std::size_t>(index_);
  if (grid_->numberFormats_.size() <= i) grid_->numberFormats_.resize(i + 1);
  if (grid_->numberFormats_[i] == format) return;
  grid_->numberFormats_[i] = format;
  grid_->model_->formatoAlterado(index_);
  grid_->ajustarLarguras();
}

}  // namespace grid
