#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace janelas {

// "Motivo do Estorno": the reason an undo is made, required and up to 200 characters, typed
// in a box that has the focus. "OK" with an empty box says so and stays; "Cancelar" gives up.
class DialogoDoMotivo : public QDialog {
  Q_OBJECT
 public:
  explicit DialogoDoMotivo(QWidget* parent = nullptr);

  QString motivo() const;  // without surrounding spaces

  QLineEdit* txtMotivo;
  QPushButton* cmdOK;
  QPushButton* cmdCancelar;

 private:
  void cmdOK_Click();
};

// Asks for the reason; nullopt when the user cancelled. Tests put an answer in its place.
using PerguntaDoMotivo = std::function<std::optional<QString>(QWidget* janela)>;
std::optional<QString> perguntarMotivo(QWidget* janela);
void fixarPerguntaDoMotivo(PerguntaDoMotivo pergunta);  // empty gives the dialog back

}  // namespace janelas
