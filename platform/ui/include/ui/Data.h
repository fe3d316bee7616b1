#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Database.h"
#include "engine/Recordset.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {

// The record navigator: a bar with first, previous, next and last buttons and a caption, over
// a result set of its own connection. It keeps the controls bound to it showing the current
// row and raises Reposition whenever another row became current.
class Data : public QWidget, private engine::RecordsetObserver {
  Q_OBJECT
 public:
  explicit Data(QWidget* parent = nullptr);
  ~Data() override;

  void setDatabaseName(const QString& path);
  QString DatabaseName() const { return databaseName_; }
  // As a form describes it: a table's name or "SELECT * FROM ... WHERE ..." (see
  // engine/RecordSource.h), read when the navigator opens.
  void setRecordSource(const QString& source);
  // The query itself, for a list the window's code chooses; RecordSource then reads empty.
  void setRecordSource(engine::Query query);
  QString RecordSource() const { return recordSource_; }
  // Given to the connection the navigator opens: the program's own kinds of its fields.
  void setDefinicoes(engine::TableDefinitions definicoes) { definicoes_ = std::move(definicoes); }
  // Added to the message for text typed where there is no current row: what the window offers
  // to begin one.
  void setComoComecarUmRegistro(const QString& dica) { comoComecar_ = dica; }

  // Opens the result set anew from RecordSource (the connection once, from DatabaseName):
  // the first row becomes current, the bound controls show it, Reposition follows.
  void Refresh();
  // Called by the window after its Form_Load, and again by the window's commands while an
  // opening failed (a file locked by another program): opens when there is a record source
  // and the navigator is not open yet. Until it is open its bound text boxes are read-only,
  // so that nothing can be typed that has nowhere to go.
  void abrir();

  engine::Recordset* Recordset() const { return recordset_.get(); }  // nullptr until opened
  engine::Database* Database() const { return database_.get(); }     // nullptr until opened

  void setCaption(const QString& caption);
  QString Caption() const;

  // Writes every bound text box into the current row and saves it (a row begun with AddNew
  // is added).
  void UpdateRecord();
  // Writes bound text boxes whose text the user changed, as a move would; nothing to do
  // when none was changed. Used before the window closes.
  void gravarPendentes();

  // As UpdateRecord and gravarPendentes, for the user's commands and before a move or close:
  // when the text cannot be written the user is told why and asked whether to keep editing.
  // False then, with the text in its boxes; true once it is written or the user discarded it.
  bool atualizarOuPerguntar();
  bool gravarOuPerguntar();
  // Drops what was typed (and a row begun with AddNew): the boxes show the current row.
  void descartarDigitado();

 signals:
  void Reposition();
  void aberto();  // after each (re)opening, before Reposition

 protected:
  void resizeEvent(QResizeEvent* event) override;  // the buttons keep to the bar's height

 private:
  void beforeMove() override;
  void afterMove() override;
  void afterAddNew() override;
  void afterChange() override;
  QList<QWidget*> vinculados() const;
  void mostrarVinculados();
  void mostrarNosVinculados(const std::function<engine::Value(const QWidget*)>& valorDe);
  void moverPelaBarra(void (engine::Recordset::*mover)());
  void escrever(const QList<QLineEdit*>& caixas);
  template <class Gravar>
  bool tentarGravar(Gravar&& gravar);
  void fecharRecordset();

  QString databaseName_, recordSource_;
  std::optional<engine::Query> consulta_;  // set as a value, or read from recordSource_
  QString caminhoAberto_;                  // the path database_ was opened with
  engine::TableDefinitions definicoes_;
  QString comoComecar_;
  bool escrevendo_ = false;
  bool naBarra_ = false, moveuNaBarra_ = false;
  std::unique_ptr<engine::Database> database_;
  std::unique_ptr<engine::Recordset> recordset_;
  QLabel* caption_;
  QToolButton *primeiro_, *anterior_, *proximo_, *ultimo_;
};

}  // namespace ui
