/*
 * Sets up a Qt progress dialog and shows it before returning; advancing it, watching for a cancel
 * and closing it are left to the caller.
 */
#include "ui/DialogoDeProgresso.h"

#include <QProgressDialog>

namespace ui {

QProgressDialog* abrirDialogoDeProgresso(const QString& texto, int maximo, QWidget* janela,
                                         const QString& nome) {
  auto* dialogo = new QProgressDialog(texto, QStringLiteral("Cancelar"), 0, maximo, janela);
  dialogo->setObjectName(nome);
  dialogo->setWindowTitle(QStringLiteral("Zelmora"));
  dialogo->setWindowModality(Qt::ApplicationModal);
  // Qt would otherwise hold the box back for a few seconds.
  dialogo->setMinimumDuration(0);
  dialogo->setAutoClose(false);
  dialogo->setAutoReset(false);
  dialogo->show();
  return dialogo;
}

}  // namespace ui
