/*
 * Presents an engine::Recordset to Qt's views as a table: the stored rows, then one more line for
 * a new record. Reads go from data() through textoDaCelula and valorDaCelula to the set, while
 * typed text goes from setData to the grid. The set reports back through the observer callbacks;
 * the "after" ones refresh the model's own state first and then ask the grid to follow the current
 * row. linhas_ and campos_ are copies of the set's sizes and change only between Qt's begin and
 * end calls, so the views never see a size they were not told of.
 */
#include "GradeModel.h"

#include <QBrush>
#include <QScopedValueRollback>

#include "TextoDaCelula.h"
#include "grid/DBGrid.h"
#include "ui/Data.h"
#include "ui/Formato.h"

namespace grid {
namespace {

using EditMode = engine::Recordset::EditMode;

const QString kMarcadorAtual = QStringLiteral("▶");
const QString kMarcadorEmEdicao = QStringLiteral("✎");
const QString kMarcadorLinhaNova = QStringLiteral("*");

bool ehNumerico(engine::FieldKind tipo) {
  return tipo == engine::FieldKind::Integer || tipo == engine::FieldKind::Real ||
         tipo == engine::FieldKind::Currency;
}

}  // namespace

GradeModel::GradeModel(DBGrid* grade) : QAbstractTableModel(grade), grade_(grade) {}

GradeModel::~GradeModel() {
  if (engine::Recordset* rs = recordset()) rs->removeObserver(this);
}

void GradeModel::vincular(engine::Recordset* recordset) {
  beginResetModel();
  // recordset() gives nullptr once the navigator holds another set, so a set already replaced
  // there is not touched here.
  if (engine::Recordset* antigo = this->recordset(); antigo && antigo != recordset)
    antigo->removeObserver(this);
  recordset_ = recordset;
  linhas_ = recordset ? recordset->RecordCount() : 0;
  campos_ = recordset ? recordset->fieldCount() : 0;
  ultimaPosicao_ = recordset ? recordset->AbsolutePosition() : -1;
  pendenteDaGrade_ = false;
  esquecerCache();
  if (recordset) {
    // The user sees a row whole: a change by another user to any of its cells makes the
    // row's save stale.
    recordset->setWholeRowCheck(true);
    recordset->addObserver(this);
  }
  endResetModel();
}

// Callers test the result each time instead of using recordset_, since the answer changes as soon
// as the navigator's set does.
engine::Recordset* GradeModel::recordset() const {
  // A navigator emptied of its record source closes its set without reopening; the pointer
  // kept here must then never be followed.
  if (!recordset_ || !grade_->navigator_ || grade_->navigator_->Recordset() != recordset_)
    return nullptr;
  return recordset_;
}

int GradeModel::linhaPendente() const {
  const engine::Recordset* rs = recordset();
  if (!rs) return -1;
  switch (rs->editMode()) {
    case EditMode::AddNew:
      return linhaNova();
    case EditMode::Edit:
      return static_cast<int>(rs->AbsolutePosition());
    case EditMode::None:
      break;
  }
  return -1;
}

// The flag alone can outlive the edit it was set for, so it counts only while the set still has a
// pending row.
bool GradeModel::pendenteDaGrade() const { return pendenteDaGrade_ && linhaPendente() >= 0; }

void GradeModel::formatoAlterado(int coluna) {
  if (coluna < campos_ && linhas_ >= 0)
    emit dataChanged(index(0, coluna), index(static_cast<int>(linhas_), coluna));
}

void GradeModel::linhaAlterada(int linha) {
  esquecerCache();
  // linha == linhas_ is let through on purpose: it is the new-row line, which also needs
  // repainting when AddNew starts.
  if (linha >= 0 && linha <= linhas_ && campos_ > 0)
    emit dataChanged(index(linha, 0), index(linha, campos_ - 1));
  marcadoresAlterados();
}

void GradeModel::marcadoresAlterados() {
  emit headerDataChanged(Qt::Vertical, 0, static_cast<int>(linhas_));
}

engine::Value GradeModel::valorDaCelula(int linha, int coluna) const {
  const engine::Recordset* rs = recordset();
  if (!rs) return {};
  // The pending row is tested before the new-row line because during AddNew they are the same row;
  // the other order would show the typed values as blank. It also bypasses the cache, so each read
  // sees the latest pending value.
  if (linha == linhaPendente()) return rs->Field(coluna);
  if (ehLinhaNova(linha)) return {};
  // One row is cached, as a view asks for several columns and roles of a row in turn. Whatever
  // changes stored values must call esquecerCache, or the old ones stay on screen.
  if (linhaEmCache_ != linha) {
    valoresEmCache_ = rs->peekRow(linha);
    linhaEmCache_ = linha;
  }
  const auto i = static_cast<std::size_t>(coluna);
  return i < valoresEmCache_.size() ? valoresEmCache_[i] : engine::Value();
}

QString GradeModel::textoDaCelula(int linha, int coluna) const {
  const auto i = static_cast<std::size_t>(coluna);
  const QString formato = i < grade_->numberFormats_.size() ? grade_->numberFormats_[i] : QString();
  return grid::textoDaCelula(valorDaCelula(linha, coluna), formato);
}

int GradeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !recordset_) return 0;
  // The extra one is the new-row line: 3 records give rows 0 to 3, with row 3 blank, and an empty
  // set still shows one row.
  return static_cast<int>(linhas_) + 1;
}

int GradeModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : campos_;
}

QVariant GradeModel::data(const QModelIndex& index, int role) const {
  // Row linhas_ is valid, being the new-row line, while column campos_ is already past the end.
  if (!index.isValid() || index.row() > linhas_ || index.column() >= campos_) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return textoDaCelula(index.row(), index.column());
    case Qt::TextAlignmentRole: {
      const engine::Recordset* rs = recordset();
      const bool numerico = rs && ehNumerico(rs->fieldKind(index.column()));
      return QVariant::fromValue(Qt::AlignVCenter | (numerico ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::ToolTipRole:
    case Qt::ForegroundRole: {
      // A stored value that is not of the column's kind shows as stored, in red, and says so.
      const engine::Recordset* rs = recordset();
      if (!rs) return {};
      const QString aviso = ui::avisoDeValorForaDoTipo(valorDaCelula(index.row(), index.column()),
                                                       rs->fieldKind(index.column()));
      if (aviso.isEmpty()) return {};
      if (role == Qt::ToolTipRole) return aviso;
      return QBrush(Qt::red);
    }
    default:
      return {};
  }
}

QVariant GradeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const engine::Recordset* rs = recordset();
  if (orientation == Qt::Horizontal) {
    if (role != Qt::DisplayRole || !rs || section < 0 || section >= campos_) return {};
    return QString::fromStdString(rs->fieldName(section));
  }
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  if (role != Qt::DisplayRole || !rs) return {};
  // The order decides which marker wins: the row being edited is also the current one, and during
  // AddNew the pending row is also the new-row line, yet both show the pencil.
  if (section == linhaPendente()) return kMarcadorEmEdicao;
  if (ehLinhaNova(section)) return kMarcadorLinhaNova;
  if (section == rs->AbsolutePosition()) return kMarcadorAtual;
  return {};
}

Qt::ItemFlags GradeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool GradeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // The model stores nothing itself: the grid takes the text, and its answer tells the view
  // whether the edit was accepted.
  return grade_->escreverCelula(index.row(), index.column(), value.toString());
}

void GradeModel::beforeMove() { grade_->antesDeMover(); }

void GradeModel::afterMove() {
  const engine::Recordset* rs = recordset();
  if (!rs) return;
  pendenteDaGrade_ = false;
  // A negative position is not recorded, so the last real row stays known for acompanharContagem.
  if (rs->AbsolutePosition() >= 0) ultimaPosicao_ = rs->AbsolutePosition();
  esquecerCache();
  marcadoresAlterados();
  grade_->seguirLinhaAtual();
}

void GradeModel::beforeUpdate() { grade_->antesDeGravar(); }

void GradeModel::afterAddNew() {
  // Clears the mark on each AddNew, so marcarPendenteDaGrade has to be called after it for a row
  // the grid began.
  pendenteDaGrade_ = false;
  linhaAlterada(linhaNova());
  grade_->seguirLinhaAtual();
}

void GradeModel::afterChange() {
  const engine::Recordset* rs = recordset();
  if (!rs) return;
  // A change can also arrive while the row is still being edited; the mark then stays, and goes
  // once the edit is over.
  if (rs->editMode() == EditMode::None) pendenteDaGrade_ = false;
  const long antes = linhas_;
  {
    // Rows leaving under the cursor move it; that is the set's doing, not a choice of the user.
    const QScopedValueRollback<bool> seguindo(grade_->sincronizando_, true);
    // Must run before ultimaPosicao_ is updated below, because it needs the position held before
    // the change to tell which row left. The grid's flag returns to its former value at the end of
    // this block.
    acompanharContagem();
  }
  esquecerCache();
  if (campos_ > 0) emit dataChanged(index(0, 0), index(static_cast<int>(linhas_), campos_ - 1));
  marcadoresAlterados();
  if (rs->AbsolutePosition() >= 0) ultimaPosicao_ = rs->AbsolutePosition();
  if (linhas_ != antes) grade_->linhasMudaram();
  grade_->seguirLinhaAtual();
}

// Update appends one key and Delete removes the current one; anything else (a set changed
// behind our back) is shown afresh.
void GradeModel::acompanharContagem() {
  const long contagem = recordset_->RecordCount();
  if (contagem == linhas_) return;
  const auto linha = static_cast<int>(linhas_);
  if (contagem == linhas_ + 1) {
    // The new record takes the index of the old new-row line and pushes that line down: with 3
    // records, row 3 is inserted and the blank line becomes row 4.
    beginInsertRows({}, linha, linha);
    linhas_ = contagem;
    endInsertRows();
  } else if (contagem == linhas_ - 1 && ultimaPosicao_ >= 0 && ultimaPosicao_ < linhas_) {
    // The count says that a row left but not which one, so the last known position stands for it:
    // with 5 records and position 2, row 2 is removed and the rows below move up.
    const auto removida = static_cast<int>(ultimaPosicao_);
    beginRemoveRows({}, removida, removida);
    linhas_ = contagem;
    endRemoveRows();
  } else {
    beginResetModel();
    linhas_ = contagem;
    endResetModel();
  }
}

}  // namespace grid
