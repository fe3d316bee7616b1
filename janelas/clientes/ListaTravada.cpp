#include "ListaTravada.h"

#include <QKeyEvent>

namespace janelas {

ListaTravada::ListaTravada(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void ListaTravada::showPopup() {}

void ListaTravada::mousePressEvent(QMouseEvent* event) { event->accept(); }
void ListaTravada::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ListaTravada::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void ListaTravada::keyPressEvent(QKeyEvent* event) {
  // Tab and Shift+Tab must still leave the list, or the focus would be stuck on it.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

void ListaTravada::keyReleaseEvent(QKeyEvent* event) { event->accept(); }
void ListaTravada::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace janelas
