/*
 * Lets a long job on the GUI thread show a cancellable dialog by calling continuar() between steps
 * and stopping when it returns false. Work that ends before the wait is over never shows one.
 */
#include "Progresso.h"

#include <QApplication>
#include <QProgressDialog>

namespace janelas {
namespace {
std::chrono::milliseconds g_espera{500};
constexpr qint64 kIntervaloMs = 40;  // between two turns of the event loop
}  // namespace

void Progresso::fixarEspera(std::chrono::milliseconds espera) { g_espera = espera; }

Progresso::Progresso(QWidget* janela, QString texto) : janela_(janela), texto_(std::move(texto)) {
  desde_.start();
  ultimaVez_.start();
}

Progresso::~Progresso() { delete dialogo_; }

bool Progresso::continuar() {
  if (cancelado_) return false;
  // Nothing is shown until a call arrives 500 ms or more after construction, by default. The 0, 0
  // range gives a busy bar with no percentage.
  if (!dialogo_ && desde_.elapsed() >= g_espera.count()) {
    dialogo_ = new QProgressDialog(texto_, QStringLiteral("Cancelar"), 0, 0, janela_);
    dialogo_->setObjectName(QStringLiteral("dlgProgresso"));
    dialogo_->setWindowTitle(QStringLiteral("Zelmora"));
    dialogo_->setWindowModality(Qt::ApplicationModal);
    dialogo_->setMinimumDuration(0);
    dialogo_->setAutoClose(false);
    dialogo_->setAutoReset(false);
    dialogo_->show();
    QApplication::processEvents();
    ultimaVez_.restart();
  }
  // Calls 1 ms apart run the event loop about once in 40.
  if (dialogo_ && ultimaVez_.elapsed() >= kIntervaloMs) {
    QApplication::processEvents();
    ultimaVez_.restart();
  }
  if (dialogo_ && dialogo_->wasCanceled()) cancelado_ = true;
  return !cancelado_;
}

}  // namespace janelas
