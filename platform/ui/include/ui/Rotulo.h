#pragma once

#include <QLabel>

namespace ui {

// A label that raises Change when its caption really changes (setting the same text raises
// nothing), and that may grow with its text keeping its left and top.
class Rotulo : public QLabel {
  Q_OBJECT
 public:
  explicit Rotulo(const QString& caption = {}, QWidget* parent = nullptr);

  void setCaption(const QString& caption);
  QString Caption() const { return text(); }
  void setAutoSize(bool autoSize);

 signals:
  void Change();

 protected:
  void changeEvent(QEvent* event) override;  // a new font resizes an autosized label

 private:
  bool autoSize_ = false;
  bool emitindo_ = false;
};

}  // namespace ui
