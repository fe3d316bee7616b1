#include "ProgressoNaTela.h"

#include <QCoreApplication>

namespace shell {
namespace {
constexpr int kMostrarDepoisDeMs = 400;
}

ProgressoNaTela::ProgressoNaTela(QWidget* pai, const QString& texto, const QString& textoAoFim)
    : dialogo_(texto, QStringLiteral("Cancelar"), 0, 1, pai), textoAoFim_(textoAoFim) {
  dialogo_.setObjectName(QStringLiteral("progressoDaCopia"));
  dialogo_.setWindowTitle(QStringLiteral("Zelmora"));
  dialogo_.setWindowModality(Qt::WindowModal);
  dialogo_.setMinimumDuration(kMostrarDepoisDeMs);
  dialogo_.setAutoClose(false);
  dialogo_.setAutoReset(false);
  dialogo_.setValue(0);
}

engine::Progress ProgressoNaTela::andamento() {
  return [this](std::int64_t feito, std::int64_t total) {
    if (!semMedida_ && feito >= total) {
      // What follows the measured steps (the check, above all) has no measure of its own: a
      // busy bar says the work goes on, where one standing at 100% would look hung.
      semMedida_ = true;
      if (!textoAoFim_.isEmpty()) dialogo_.setLabelText(textoAoFim_);
      dialogo_.setRange(0, 0);
      dialogo_.setValue(0);
    } else if (!semMedida_) {
      if (total > 0 && dialogo_.maximum() != total) dialogo_.setMaximum(static_cast<int>(total));
      dialogo_.setValue(static_cast<int>(feito));
    }
    // A modal progress dialog handles events in setValue only once shown; before that the
    // window must still repaint.
    QCoreApplication::processEvents();
    return !dialogo_.wasCanceled();
  };
}

}  // namespace shell
