/*
 * Answers long work that asks through continuar() whether to go on, opening the dialog and
 * handling events between answers. Once cancelled it stays so.
 */
#include "Progresso.h"

#include <QApplication>
#include <QProgressDialog>

#include "ui/DialogoDeProgresso.h"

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
  if (!dialogo_ && desde_.elapsed() >= g_espera.count()) {
    dialogo_ = ui::abrirDialogoDeProgresso(texto_, 0, janela_, QStringLiteral("dlgProgresso"));
    // Handled at once, so that the dialog can appear before the work resumes.
    QApplication::processEvents();
    ultimaVez_.restart();
  }
  if (dialogo_ && ultimaVez_.elapsed() >= kIntervaloMs) {
    QApplication::processEvents();
    ultimaVez_.restart();
  }
  // Tested again because handling events may destroy the dialog, which leaves the QPointer null.
  if (dialogo_ && dialogo_->wasCanceled()) cancelado_ = true;
  return !cancelado_;
}

}  // namespace janelas
