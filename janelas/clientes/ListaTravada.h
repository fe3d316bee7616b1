#pragma once

#include <QComboBox>

namespace janelas {

// A drop-down list that shows its choice like any other but that the user cannot change:
// clicks, keys and the wheel are ignored and the list never opens. It still takes the focus,
// so it keeps its place in the window's tab order; code changes the choice as usual.
class ListaTravada : public QComboBox {
  Q_OBJECT
 public:
  explicit ListaTravada(QWidget* parent = nullptr);

  void showPopup() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace janelas
