/*
 * Paints a push button in two passes: the style draws the button without its caption, then the
 * caption is drawn over it with word wrap.
 */
#include "BotaoDeDuasLinhas.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace janelas::pagamentos {

BotaoDeDuasLinhas::BotaoDeDuasLinhas(const QString& legenda, QWidget* parent)
    : QPushButton(legenda, parent) {}

void BotaoDeDuasLinhas::paintEvent(QPaintEvent*) {
  QStylePainter pintor(this);
  QStyleOptionButton opção;
  initStyleOption(&opção);
  const QString legenda = opção.text;
  // Cleared so that the style does not draw the caption on one line underneath.
  opção.text.clear();
  pintor.drawControl(QStyle::CE_PushButton, opção);

  const QRect área =
      style()->subElementRect(QStyle::SE_PushButtonContents, &opção, this).adjusted(1, 0, -1, 0);
  int alinhamento = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
  // Hides the shortcut's underline when the style asks for it.
  if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &opção, this))
    alinhamento |= Qt::TextHideMnemonic;
  pintor.drawItemText(área, alinhamento, opção.palette, isEnabled(), legenda, QPalette::ButtonText);
}

}  // namespace janelas::pagamentos
