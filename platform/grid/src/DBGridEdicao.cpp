#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <stdexcept>

#include "GradeModel.h"
#include "TextoDaCelula.h"
#include "engine/EngineError.h"
#include "grid/DBGrid.h"
#include "ui/Data.h"
#include "ui/Formato.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

namespace grid {
namespace {

using EditMode = engine::Recordset::EditMode;

const QString kConfirmaExclusao = QStringLiteral("Confirma a exclusão desta parcela?");

}  // namespace

void DBGrid::Column::setValue(const engine::Value& value) {
  engine::Recordset* rs = grid_->model_->recordset();
  if (!rs)
    throw engine::EngineError("A grade não mostra nenhum conjunto de registros.",
                              engine::EngineError::kNoCurrentRow);
  engine::Value valor = value;
  if (value.kind() == engine::Value::Kind::Text) {
    const QString texto = QString::fromStdString(value.toText());
    const engine::FieldKind tipo = rs->fieldKind(index_);
    auto lido = ui::valorDoTexto(texto, tipo);
    if (!lido)
      throw engine::EngineError(
          mensagemDeValorInvalido(QString::fromStdString(rs->fieldName(index_)), texto, tipo)
              .toStdString(),
          engine::EngineError::kBadValue);
    valor = std::move(*lido);
  }
  const bool comecei = rs->editMode() == EditMode::None;
  if (comecei) {
    rs->Edit();
    grid_->model_->marcarPendenteDaGrade();
  }
  try {
    rs->SetField(index_, std::move(valor));
  } catch (...) {
    if (comecei && rs->editMode() != EditMode::None) rs->CancelUpdate();
    throw;
  }
  grid_->model_->linhaAlterada(grid_->model_->linhaPendente());
}

void DBGrid::antesDeMover() {
  // A move drops the pending row; what the user typed is written first, as a navigator
  // writes its bound text boxes. A failure stops the move with the row still pending.
  if (gravando_ || !model_->pendenteDaGrade()) return;
  const QScopedValueRollback<bool> gravando(gravando_, true);
  model_->recordset()->Update();
}

void DBGrid::antesDeGravar() {
  int cancel = 0;
  emit BeforeUpdate(&cancel);
  if (cancel)
    throw engine::EngineError("A gravação da linha foi recusada; ela continua pendente.",
                              kLinhaRecusada);
}

void DBGrid::seguirLinhaAtual() {
  const engine::Recordset* rs = model_->recordset();
  if (!rs) return;
  const int linha = rs->editMode() == EditMode::AddNew ? model_->linhaNova()
                                                       : static_cast<int>(rs->AbsolutePosition());
  if (linha < 0) return;
  irParaCelula(linha, currentIndex().column());
}

void DBGrid::irParaCelula(int linha, int coluna) {
  if (coluna < 0 || coluna >= model_->columnCount() || isColumnHidden(coluna))
    coluna = proximaColunaVisivel(-1);
  if (coluna < 0) coluna = 0;
  const QModelIndex alvo = model_->index(linha, coluna);
  if (!alvo.isValid()) return;
  const QScopedValueRollback<bool> seguindo(sincronizando_, true);
  if (currentIndex() != alvo)
    selectionModel()->setCurrentIndex(
        alvo, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(alvo);
}

int DBGrid::proximaColunaVisivel(int coluna) const {
  for (int c = coluna + 1; c < model_->columnCount(); ++c)
    if (!isColumnHidden(c)) return c;
  return -1;
}

bool DBGrid::contem(const QWidget* widget) const {
  return widget && (widget == this || isAncestorOf(widget));
}

// Called from inside the editor's commit: nothing here may open a dialog, since a modal box
// taking the focus would make the editor commit a second time. Messages are shown afterwards.
bool DBGrid::escreverCelula(int linha, int coluna, const QString& texto) {
  correcao_.reset();
  engine::Recordset* rs = model_->recordset();
  if (!rs || coluna < 0 || coluna >= rs->fieldCount() || linha < 0 || linha > model_->linhaNova())
    return false;
  // The shown text may be rounded ("R$ 33,33" of 33,3333): an editor opened and left as it
  // was must not write the rounding back.
  if (texto == model_->textoDaCelula(linha, coluna)) return false;
  const auto valor = ui::valorDoTexto(texto, rs->fieldKind(coluna));
  if (!valor) {
    correcao_ = Correcao{linha, coluna, texto};
    QTimer::singleShot(0, this, &DBGrid::corrigirValorRecusado);
    return false;
  }
  bool comecei = false;
  try {
    const int pendente = model_->linhaPendente();
    if (pendente >= 0 && pendente != linha) {
      if (!model_->pendenteDaGrade()) return false;
      const QScopedValueRollback<bool> gravando(gravando_, true);
      rs->Update();
    }
    if (rs->editMode() == EditMode::None) {
      if (model_->ehLinhaNova(linha)) {
        rs->AddNew();
      } else {
        if (rs->AbsolutePosition() != linha) rs->setAbsolutePosition(linha);
        rs->Edit();
      }
      model_->marcarPendenteDaGrade();
      comecei = true;
    }
    rs->SetField(coluna, *valor);
  } catch (const std::exception& erro) {
    if (comecei && rs->editMode() != EditMode::None) rs->CancelUpdate();
    if (const auto* e = dynamic_cast<const engine::EngineError*>(&erro);
        e && e->code() == kLinhaRecusada)
      return false;
    QTimer::singleShot(0, this, [this, mensagem = std::string(erro.what())] {
      ui::mostrarErro(window(), std::runtime_error(mensagem));
    });
    return false;
  }
  model_->linhaAlterada(linha);
  return true;
}

void DBGrid::corrigirValorRecusado() {
  engine::Recordset* rs = model_->recordset();
  if (!correcao_ || !rs) return;
  if (fechando_) return;  // podeFecharAJanela brings it back
  const Correcao c = *correcao_;
  if (!c.explicada)
    ui::MsgBox(this,
               mensagemDeValorInvalido(QString::fromStdString(rs->fieldName(c.coluna)), c.texto,
                                       rs->fieldKind(c.coluna)),
               ui::Botoes::OK, ui::Icone::Aviso);
  // The typed text comes back in its cell, to be corrected or dropped with Escape.
  if (!correcao_ || !isVisible() || model_->recordset() != rs) return;
  irParaCelula(c.linha, c.coluna);
  const QModelIndex celula = model_->index(c.linha, c.coluna);
  edit(celula);
  if (auto* caixa = qobject_cast<QLineEdit*>(indexWidget(celula))) {
    caixa->setText(c.texto);
    caixa->selectAll();
  }
}

bool DBGrid::gravarLinha() {
  const std::optional<QString> falha = escreverLinhaPendente();
  if (falha && !falha->isEmpty()) ui::MsgBox(window(), *falha, ui::Botoes::OK, ui::Icone::Erro);
  return !falha;
}

std::optional<QString> DBGrid::escreverLinhaPendente() {
  if (!model_->pendenteDaGrade()) return std::nullopt;
  if (gravando_) return QString();
  engine::Recordset* rs = model_->recordset();
  const bool linhaNova = rs->editMode() == EditMode::AddNew;
  const int coluna = currentIndex().column();
  try {
    const QScopedValueRollback<bool> gravando(gravando_, true);
    rs->Update();
  } catch (const engine::EngineError& erro) {
    if (tratarConflito(erro)) return QString();
    model_->linhaAlterada(model_->linhaPendente());
    // A refusal is the BeforeUpdate handler's to explain.
    if (erro.code() == kLinhaRecusada) return QString();
    return QString::fromUtf8(erro.what());
  } catch (const ui::Desistencia&) {
    model_->linhaAlterada(model_->linhaPendente());
    return QString();  // already explained
  } catch (const std::exception& erro) {
    model_->linhaAlterada(model_->linhaPendente());
    return QString::fromUtf8(erro.what());
  }
  // The navigator stays on the row it was on; the grid waits on the new-row line for the next.
  if (linhaNova) irParaCelula(model_->linhaNova(), coluna);
  return std::nullopt;
}

void DBGrid::explicarRecusa(const QString& motivo) {
  if (fechando_) {
    motivoDaRecusa_ = motivo;
    return;
  }
  // The grid may be inside a cell editor's commit here, and a message box taking the focus
  // would make the editor commit again: the refusal is told once the event is over. A grid
  // being hidden with the window writes its last row on the way out, and there is no later
  // moment to tell it.
  const auto avisar = [this, motivo] {
    ui::MsgBox(window(), motivo, ui::Botoes::OK, ui::Icone::Aviso);
  };
  if (isVisible())
    QTimer::singleShot(0, this, avisar);
  else
    avisar();
}

void DBGrid::descartarLinha() {
  correcao_.reset();
  if (!model_->pendenteDaGrade()) return;
  const QModelIndex onde = currentIndex();
  model_->recordset()->CancelUpdate();
  if (onde.isValid()) irParaCelula(std::min(onde.row(), model_->linhaNova()), onde.column());
}

void DBGrid::excluirLinhaAtual() {
  engine::Recordset* rs = model_->recordset();
  const int linha = currentIndex().row();
  if (!rs || linha < 0) return;
  if (model_->ehLinhaNova(linha)) {
    descartarLinha();
    return;
  }
  const int pendente = model_->linhaPendente();
  if (pendente >= 0 && pendente != linha && !gravarLinha()) return;
  if (ui::MsgBox(this, kConfirmaExclusao, ui::Botoes::YesNo, ui::Icone::Pergunta) !=
      ui::Resposta::Yes)
    return;
  correcao_.reset();
  try {
    if (rs->editMode() != EditMode::None) rs->CancelUpdate();
    if (rs->AbsolutePosition() != linha) rs->setAbsolutePosition(linha);
    rs->Delete();
    // The navigator follows to the row that took the deleted one's place, or the new last.
    if (rs->RecordCount() > 0)
      rs->setAbsolutePosition(std::min<long>(linha, rs->RecordCount() - 1));
  } catch (const std::exception& erro) {
    if (!tratarConflito(erro)) ui::mostrarErro(window(), erro);
  }
}

bool DBGrid::tratarConflito(const std::exception& erro) {
  const auto* e = dynamic_cast<const engine::EngineError*>(&erro);
  if (!e || (e->code() != engine::EngineError::kRowChanged &&
             e->code() != engine::EngineError::kRowDeleted))
    return false;
  correcao_.reset();
  // Keeping the typed row would only fail again: it was built on what the other user changed.
  if (engine::Recordset* rs = model_->recordset(); rs && rs->editMode() != EditMode::None)
    rs->CancelUpdate();
  if (navigator_) ui::executar(window(), [this] { navigator_->Refresh(); });
  ui::MsgBox(this, avisoDeConflito_, ui::Botoes::OK, ui::Icone::Aviso);
  return true;
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
  if (state() != EditingState) {
    switch (event->key()) {
      case Qt::Key_Delete:
        excluirLinhaAtual();
        event->accept();
        return;
      case Qt::Key_Escape:
        if (model_->pendenteDaGrade() || correcao_) {
          descartarLinha();
          event->accept();
          return;
        }
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (model_->pendenteDaGrade()) {
          gravarLinha();
          event->accept();
          return;
        }
        break;
      default:
        break;
    }
  }
  QTableView::keyPressEvent(event);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (sincronizando_ || !current.isValid() || current.row() == previous.row()) return;
  // Leaving a row writes it, and writing may open a dialog: not in the middle of the click or
  // key press that moved the cursor.
  if (mudancaAgendada_) return;
  mudancaAgendada_ = true;
  QTimer::singleShot(0, this, &DBGrid::aoMudarDeLinha);
}

void DBGrid::aoMudarDeLinha() {
  mudancaAgendada_ = false;
  engine::Recordset* rs = model_->recordset();
  const int linha = currentIndex().row();
  if (!rs || correcao_ || linha < 0) return;
  const int pendente = model_->linhaPendente();
  if (pendente >= 0 && pendente != linha) {
    if (!model_->pendenteDaGrade()) return;
    if (!gravarLinha()) {
      irParaCelula(model_->linhaPendente(), currentIndex().column());
      return;
    }
  }
  if (linha < rs->RecordCount() && rs->AbsolutePosition() != linha &&
      rs->editMode() == EditMode::None)
    ui::executar(window(), [&] { rs->setAbsolutePosition(linha); });
}

void DBGrid::aoMudarOFoco(QWidget* antes, QWidget* agora) {
  if (!contem(antes) || !agora || contem(agora)) return;
  // A message box or another window takes the focus for a moment; the user comes back.
  if (agora->window() != window()) return;
  if (correcao_ || !model_->pendenteDaGrade()) return;
  gravarLinha();
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  switch (hint) {
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem:
      // Tab in a cell passes to the next control too, not to the next cell.
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      if (!correcao_) focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
      return;
    case QAbstractItemDelegate::SubmitModelCache: {
      // Enter: on to the next cell of the row, and the row is written after its last one.
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      if (correcao_) return;
      const int proxima = proximaColunaVisivel(currentIndex().column());
      if (proxima >= 0)
        setCurrentIndex(model_->index(currentIndex().row(), proxima));
      else
        QTimer::singleShot(0, this, [this] { gravarLinha(); });
      return;
    }
    case QAbstractItemDelegate::RevertModelCache:
      correcao_.reset();
      break;
    case QAbstractItemDelegate::NoHint:
      break;
  }
  QTableView::closeEditor(editor, hint);
}

// The window's close is the last moment its code is still whole to answer BeforeUpdate: a
// typed row is written then, and a row that cannot be written keeps the window open.
void DBGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  if (window() == janelaVigiada_ || window() == this) return;
  if (janelaVigiada_) janelaVigiada_->removeEventFilter(this);
  janelaVigiada_ = window();
  janelaVigiada_->installEventFilter(this);
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == janelaVigiada_ && event->type() == QEvent::Close && !podeFecharAJanela()) {
    event->ignore();
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

bool DBGrid::podeFecharAJanela() {
  // What is still in an open cell belongs to the row too.
  if (state() == EditingState) {
    if (QWidget* editor = indexWidget(currentIndex())) {
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
  // A row that cannot be written never holds the user: told why, they keep editing it or drop
  // it and leave, as with the text boxes of a navigator.
  QString porque;
  if (correcao_) {
    const engine::Recordset* rs = model_->recordset();
    if (!rs) return true;
    porque = mensagemDeValorInvalido(QString::fromStdString(rs->fieldName(correcao_->coluna)),
                                     correcao_->texto, rs->fieldKind(correcao_->coluna));
    correcao_->explicada = true;
  } else {
    std::optional<QString> falha;
    {
      const QScopedValueRollback<bool> fechando(fechando_, true);
      motivoDaRecusa_.clear();
      falha = escreverLinhaPendente();
    }
    if (!falha) return true;
    // A row another user changed was dropped and the user told: nothing is left to write.
    if (!model_->pendenteDaGrade()) return true;
    porque = !falha->isEmpty() ? *falha
             : !motivoDaRecusa_.isEmpty()
                 ? motivoDaRecusa_
                 : QStringLiteral("A linha digitada não pôde ser gravada.");
  }
  const QString pergunta =
      QStringLiteral(
          "%1\n\nA linha digitada não foi gravada. Deseja continuar editando?\n\n"
          "Sim: a linha continua na grade para ser corrigida.\nNão: o que foi digitado na linha é "
          "descartado e a janela se fecha.")
          .arg(porque);
  // While the question is up, a refused value stays out of its cell: an editor opened then
  // would lose the focus to the question and commit once more. Kept, it comes back after.
  ui::Resposta resposta;
  {
    const QScopedValueRollback<bool> fechando(fechando_, true);
    resposta = ui::MsgBox(window(), pergunta, ui::Botoes::YesNo, ui::Icone::Aviso);
  }
  if (resposta == ui::Resposta::Yes) {
    if (correcao_) QTimer::singleShot(0, this, &DBGrid::corrigirValorRecusado);
    return false;
  }
  descartarLinha();
  return true;
}

}  // namespace grid
