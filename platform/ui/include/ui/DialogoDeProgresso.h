#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

namespace ui {

// The program's progress box for long work, shown at once over `janela` and blocking the rest
// of the program: "Cancelar", the program's title, `maximo` steps (0: a busy bar). It neither
// closes nor resets itself at the end; the caller owns it through `janela`.
QProgressDialog* abrirDialogoDeProgresso(const QString& texto, int maximo, QWidget* janela,
                                         const QString& nome);

}  // namespace ui
