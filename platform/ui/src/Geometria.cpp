/*
 * Converts twips, 1440 to the inch, into pixels at the logical DPI of a widget, and places
 * controls and windows with the result. At 96 DPI 15 twips make one pixel, so 1200 become 80.
 */
#include "ui/Geometria.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ui {
namespace {

constexpr double kTwipsPorPolegada = 1440.0;

// Without a widget the primary screen decides, and without a screen 96 is assumed. The horizontal
// DPI serves for heights too.
double dpiLogico(const QWidget* referencia) {
  if (referencia) return referencia->logicalDpiX();
  if (const QScreen* tela = QGuiApplication::primaryScreen()) return tela->logicalDotsPerInchX();
  return 96.0;
}

}  // namespace

int twips(int valor, const QWidget* referencia) {
  return static_cast<int>(std::lround(valor * dpiLogico(referencia) / kTwipsPorPolegada));
}

void posicionar(QWidget* controle, int left, int top, int width, int height) {
  controle->setGeometry(twips(left, controle), twips(top, controle), twips(width, controle),
                        twips(height, controle));
}

void posicionarJanela(QWidget* janela, int left, int top, int width, int height) {
  // On a top-level widget setGeometry places the client area; the frame comes around it.
  janela->setGeometry(twips(left, janela), twips(top, janela), twips(width, janela),
                      twips(height, janela));
}

}  // namespace ui
