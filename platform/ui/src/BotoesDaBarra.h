#pragma once

class QString;
class QToolButton;
class QWidget;

// The navigator bar's four buttons: first, previous, next, last.
namespace ui {

enum class Seta { Primeiro, Anterior, Proximo, Ultimo };

QToolButton* botaoDaBarra(QWidget* barra, const char* nome, Seta seta, const QString& dica);

}  // namespace ui
