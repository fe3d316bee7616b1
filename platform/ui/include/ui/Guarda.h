#pragma once

#include <QObject>
#include <exception>
#include <utility>

class QWidget;

namespace ui {

// Stops what a handler was doing after the user, told why, chose not to go on (to keep
// editing text that could not be saved): the guard shows nothing for it.
class Desistencia : public std::exception {
 public:
  const char* what() const noexcept override;
};

// Shows an error raised inside an event handler in a message box; the program goes on with
// the window and what the user typed as they were.
void mostrarErro(QWidget* janela, const std::exception& erro);

// Runs a handler under that guard; false when it raised an error.
template <class Handler>
bool executar(QWidget* janela, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
    return true;
  } catch (const std::exception& erro) {
    mostrarErro(janela, erro);
    return false;
  }
}

// connect() through the guard: `conectar(cmdNovo, &QPushButton::clicked, this,
// [this] { cmdNovo_Click(); })`.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection conectar(Sender* sender, Signal signal, QWidget* janela, Handler handler) {
  return QObject::connect(sender, signal, janela,
                          [janela, handler](auto&&...) { executar(janela, handler); });
}

}  // namespace ui
