/*
 * Paints a push button whose caption wraps onto several lines. The style first draws the button
 * without text, then the caption goes over it, inside the contents rectangle.
 */
#include "ui/BotaoDeLegendaLonga.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

BotaoDeLegendaLonga::BotaoDeLegendaLonga(const QString& legenda, QWidget* parent)
    : QPushButton(legenda, parent) {}

void BotaoDeLegendaLonga::paintEvent(QPaintEvent*) {
  QStylePainter pintor(this);
  QStyleOptionButton opcao;
  initStyleOption(&opcao);
  const QString legenda = opcao.text;
  // Cleared once copied, or the style would draw the caption too, under the wrapped one.
  opcao.text.clear();
  pintor.drawControl(QStyle::CE_PushButton, opcao);

  const QRect area =
      style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, this).adjusted(1, 0, -1, 0);
  int alinhamento = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
  if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &opcao, this))
    alinhamento |= Qt::TextHideMnemonic;
  pintor.drawItemText(area, alinhamento, opcao.palette, isEnabled(), legenda, QPalette::ButtonText);
}

}  // namespace ui
