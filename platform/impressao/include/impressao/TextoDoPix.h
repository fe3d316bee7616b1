#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

// The "Pix Copia e Cola" text of a BR Code set in lines that keep every character, as the
// booklet and the PIX window show it.
namespace impressao {

// `texto` broken into lines no wider than `largura` in the painter's font, never at a space (a
// space at a line's end or start is lost to whoever copies the text): the lines joined give
// `texto` back.
QStringList linhasDoCodigo(const QPainter& painter, const QString& texto, double largura);

// The fixed-width face the code is printed and shown in, `pontos` in typographic points.
QFont fonteDoCodigo(double pontos);

}  // namespace impressao
