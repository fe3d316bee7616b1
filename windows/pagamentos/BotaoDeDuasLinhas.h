#pragma once

#include <QPushButton>

namespace janelas::pagamentos {

// A push button whose caption breaks onto a second line when it is wider than the button:
// "Efetuou Pagamento" is laid out on a button 1215 twips wide and 495 high, room for two lines
// but not for the caption on one. A plain QPushButton would clip it. text() stays the caption.
class BotaoDeDuasLinhas : public QPushButton {
 public:
  explicit BotaoDeDuasLinhas(const QString& legenda, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace janelas::pagamentos
