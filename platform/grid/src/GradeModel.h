#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "engine/Recordset.h"

namespace grid {

class DBGrid;

// The grid's rows over a result set: one per key, in the set's order, then the new-row line.
// Cells are read with peekRow, so painting never moves the set; the row being edited or added
// shows its pending values.
class GradeModel : public QAbstractTableModel, private engine::RecordsetObserver {
  Q_OBJECT
 public:
  explicit GradeModel(DBGrid* grade);
  ~GradeModel() override;

  // Registers with `recordset` (nullptr: none). The set bound before is left alone once the
  // navigator no longer holds it: reopening has destroyed it already.
  void vincular(engine::Recordset* recordset);
  // The bound set, or nullptr when the navigator no longer has it.
  engine::Recordset* recordset() const;

  int linhaNova() const { return static_cast<int>(linhas_); }
  bool ehLinhaNova(int linha) const { return linha == linhaNova(); }
  // The row shown with pending values: the new-row line during AddNew, the current row
  // during Edit; -1 when nothing is pending.
  int linhaPendente() const;
  // The grid began the pending row (typing, or a column set by code outside AddNew/Edit), so
  // the grid writes it when the user leaves the row.
  bool pendenteDaGrade() const;
  void marcarPendenteDaGrade() { pendenteDaGrade_ = true; }

  void formatoAlterado(int coluna);
  QString textoDaCelula(int linha, int coluna) const;
  void linhaAlterada(int linha);
  void marcadoresAlterados();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  void beforeMove() override;
  void afterMove() override;
  void beforeUpdate() override;
  void afterAddNew() override;
  void afterChange() override;

  engine::Value valorDaCelula(int linha, int coluna) const;
  void acompanharContagem();
  void esquecerCache() const { linhaEmCache_ = -1; }

  DBGrid* grade_;
  engine::Recordset* recordset_ = nullptr;
  long linhas_ = 0;
  int campos_ = 0;
  long ultimaPosicao_ = -1;  // where the set stood last, for a Delete that leaves no position
  bool pendenteDaGrade_ = false;
  mutable long linhaEmCache_ = -1;
  mutable std::vector<engine::Value> valoresEmCache_;
};

}  // namespace grid
