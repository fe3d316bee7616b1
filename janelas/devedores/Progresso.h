#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <chrono>

class QProgressDialog;
class QWidget;

namespace janelas {

// A wait the user can give up: after half a second a dialog with "Cancelar" shows, and the
// events of the program are handled while the work goes on. continuar() is what the work
// asks now and then (engine::KeepGoing); false once "Cancelar" was pressed.
class Progresso {
 public:
  Progresso(QWidget* janela, QString texto);
  ~Progresso();
  Progresso(const Progresso&) = delete;
  Progresso& operator=(const Progresso&) = delete;

  bool continuar();
  bool cancelado() const { return cancelado_; }

  // How long a wait goes without the dialog; tests make it 0.
  static void fixarEspera(std::chrono::milliseconds espera);

 private:
  QWidget* janela_;
  QString texto_;
  QElapsedTimer desde_, ultimaVez_;
  QPointer<QProgressDialog> dialogo_;
  bool cancelado_ = false;
};

}  // namespace janelas
