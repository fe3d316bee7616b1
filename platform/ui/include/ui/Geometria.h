#pragma once

class QWidget;

// Layouts are given in twips (1/1440 inch), converted at the screen's logical DPI.
namespace ui {

int twips(int valor, const QWidget* referencia = nullptr);
// A control at left, top, width, height, relative to its parent.
void posicionar(QWidget* controle, int left, int top, int width, int height);
// A window whose client area lies at left, top, width, height on the screen.
void posicionarJanela(QWidget* janela, int left, int top, int width, int height);

}  // namespace ui
