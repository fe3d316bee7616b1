#pragma once

#include <QPointer>
#include <QString>
#include <QTableView>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Value.h"

namespace ui {
class Data;
}

namespace grid {

class GradeModel;

// An editable data grid bound to a navigator: one column per field of its result set in field
// order, a header line, a record selector on each row and an empty new-row line at the end.
// Every row it writes, typed in it or set through Columns by code, passes BeforeUpdate first.
class DBGrid : public QTableView {
  Q_OBJECT
 public:
  class Column {
   public:
    // The cell of this column in the grid's current row (the navigator's current row, or the
    // pending row after AddNew); setting it changes that row.
    engine::Value Value() const;
    void setValue(const engine::Value& value);
    bool Visible() const;
    void setVisible(bool visible);
    QString NumberFormat() const;
    void setNumberFormat(const QString& format);  // "Currency": R$ 1.234,57

   private:
    friend class DBGrid;
    Column(DBGrid* grid, int index) : grid_(grid), index_(index) {}
    DBGrid* grid_;
    int index_;
  };

  // The code of the EngineError that leaves Update when a BeforeUpdate handler refused the row.
  static constexpr int kLinhaRecusada = -100;

  explicit DBGrid(QWidget* parent = nullptr);
  ~DBGrid() override;

  void setDataSource(ui::Data* navigator);
  // Told when a row could not be written or deleted because another user changed or deleted
  // it since it was shown; the grid then shows its navigator's rows afresh.
  void setAvisoDeConflito(const QString& texto) { avisoDeConflito_ = texto; }
  Column& Columns(int index);  // counting from 0; EngineError(kNoSuchField) past the last
  int columnCount() const;
  // For a BeforeUpdate handler that refuses the row: tells the user why, once the grid's own
  // event is over (or, when the window is closing, in the question that follows).
  void explicarRecusa(const QString& motivo);

 signals:
  // Raised before the grid writes a changed row; setting *cancel to non-zero refuses it.
  void BeforeUpdate(int* cancel);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class GradeModel;

  // A typed text the field refused, kept so the user can correct it in place.
  struct Correcao {
    int linha, coluna;
    QString texto;
    bool explicada = false;  // the user was already told, when closing the window
  };

  void configurarAparencia();
  void religar();
  void desligar();
  void aplicarColunas();
  void ajustarLarguras(bool soAlargar = false);
  void linhasMudaram();
  bool colunaVisivel(int index) const;

  // Hooks of the result set, through the model.
  void antesDeMover();
  void antesDeGravar();
  void seguirLinhaAtual();

  bool escreverCelula(int linha, int coluna, const QString& texto);
  bool gravarLinha();
  // Writes the pending row. Nullopt when it was written (or nothing was pending); otherwise
  // why not, empty when the user was already told (a conflict, a refusal of BeforeUpdate).
  std::optional<QString> escreverLinhaPendente();
  // For a row another user changed or deleted: the pending row dropped, the rows read again,
  // the user told. False for any other error.
  bool tratarConflito(const std::exception& erro);
  void descartarLinha();
  void excluirLinhaAtual();
  void aoMudarDeLinha();
  void aoMudarOFoco(QWidget* antes, QWidget* agora);
  void corrigirValorRecusado();
  bool podeFecharAJanela();
  void irParaCelula(int linha, int coluna);
  bool contem(const QWidget* widget) const;
  int proximaColunaVisivel(int coluna) const;

  ui::Data* navigator_ = nullptr;
  QPointer<QWidget> janelaVigiada_;
  GradeModel* model_ = nullptr;
  std::vector<std::unique_ptr<Column>> columns_;
  std::vector<QString> numberFormats_;
  std::vector<bool> ocultas_;
  bool sincronizando_ = false;  // moving the view to follow the result set, not the user
  bool mudancaAgendada_ = false;
  bool gravando_ = false;
  bool fechando_ = false;
  QString motivoDaRecusa_;  // a refusal told while closing, for the question that follows
  std::optional<Correcao> correcao_;
  QString avisoDeConflito_ = QStringLiteral(
      "A linha foi alterada ou excluída por outro usuário depois de lida, e nada foi mudado "
      "nela. A grade mostra agora os dados atuais.");
};

}  // namespace grid
