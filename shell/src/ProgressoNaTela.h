#pragma once

#include <QProgressDialog>

#include "engine/Database.h"

namespace shell {

// The progress bar of a whole-file copy that runs on this thread in steps. It shows only when
// the work lasts (a small file is done before it would appear); between steps the windows
// repaint, and "Cancelar" stops the copy.
class ProgressoNaTela {
 public:
  // `textoAoFim` replaces `texto` once every step is done (a check that follows, say); the
  // bar then runs without a measure.
  ProgressoNaTela(QWidget* pai, const QString& texto, const QString& textoAoFim = {});
  engine::Progress andamento();

 private:
  QProgressDialog dialogo_;
  QString textoAoFim_;
  bool semMedida_ = false;  // every measured step done: the bar is busy from then on
};

}  // namespace shell
