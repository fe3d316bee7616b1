#include "BotoesDaBarra.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace ui {
namespace {

// Drawn rather than taken from a font, so the arrows look the same on every machine.
QIcon desenharSeta(Seta seta) {
  constexpr int lado = 32;
  QPixmap imagem(lado, lado);
  imagem.fill(Qt::transparent);
  QPainter pintor(&imagem);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setPen(Qt::NoPen);
  pintor.setBrush(Qt::black);
  const bool paraEsquerda = seta == Seta::Primeiro || seta == Seta::Anterior;
  const bool comBarra = seta == Seta::Primeiro || seta == Seta::Ultimo;
  const double ponta = paraEsquerda ? 6 : 26, base = paraEsquerda ? 22 : 10;
  const double deslocamento = comBarra ? (paraEsquerda ? 4 : -4) : 0;
  const QPointF triangulo[] = {
      {ponta + deslocamento, 16}, {base + deslocamento, 4}, {base + deslocamento, 28}};
  pintor.drawPolygon(triangulo, 3);
  if (comBarra) pintor.drawRect(QRectF(paraEsquerda ? 4 : 24, 4, 4, 24));
  pintor.end();
  return QIcon(imagem);
}

}  // namespace

QToolButton* botaoDaBarra(QWidget* barra, const char* nome, Seta seta, const QString& dica) {
  auto* botao = new QToolButton(barra);
  botao->setObjectName(QString::fromLatin1(nome));
  botao->setIcon(desenharSeta(seta));
  botao->setToolTip(dica);
  botao->setAccessibleName(dica);
  // The bar's buttons take no focus, so the windows' own focus order stays as laid out.
  botao->setFocusPolicy(Qt::NoFocus);
  return botao;
}

}  // namespace ui
