#pragma once

#include <QPushButton>

namespace ui {

// A push button whose caption breaks onto a second line when it is wider than the button, as
// the layouts of this program expect ("Efeturar Parcelamento" on a button 1335 twips wide,
// "Efetuou Pagamento" on one of 1215); a plain QPushButton would clip it. text() stays the
// caption as given.
class BotaoDeLegendaLonga : public QPushButton {
 public:
  explicit BotaoDeLegendaLonga(const QString& legenda, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui
