#include "ui/Rotulo.h"

#include <QEvent>
#include <QScopedValueRollback>

namespace ui {

Rotulo::Rotulo(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  // A client's name like "<b>Ana" is shown as typed, never read as markup.
  setTextFormat(Qt::PlainText);
}

void Rotulo::setCaption(const QString& caption) {
  if (caption == text()) return;
  setText(caption);
  if (autoSize_) resize(sizeHint());  // resize keeps left and top where they were
  // A Change handler that sets the caption again gets its new text shown but no second
  // Change from inside the first: a handler that rewrites its own label must not recurse.
  if (emitindo_) return;
  const QScopedValueRollback<bool> guarda(emitindo_, true);
  emit Change();
}

void Rotulo::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (autoSize_ && event->type() == QEvent::FontChange) resize(sizeHint());
}

void Rotulo::setAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) resize(sizeHint());
}

}  // namespace ui
