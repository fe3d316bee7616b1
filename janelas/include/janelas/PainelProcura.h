#pragma once

#include <QGroupBox>

#include "engine/Condition.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Data;
}

namespace janelas {

// The "Procurar cliente..." frame that the three working windows share: find a client by code,
// by part of the name, or both joined with OR or AND. Each window keeps its own
// cmdProcurar_Click, txtCodProc_Change and txtNomeProc_Change handlers, which call in here.
class PainelProcura : public QGroupBox {
  Q_OBJECT
 public:
  explicit PainelProcura(QWidget* parent);

  void posicionar(int left, int top);  // twips, in the window
  // Fills cboOP with "OR" and "AND" and selects "OR" (each window's Form_Load).
  void preencherOperadores();
  // After either text box changed: cboOP is enabled exactly when both hold a character.
  void atualizarOperador();
  // The condition the panel's state asks for; a typed code that is not a whole number
  // matches no client.
  engine::Condition condicao() const;
  // FindFirst on the navigator's result set; "not found" message when NoMatch.
  void procurar(ui::Data& Data1);

  QLabel* Label1;
  QLineEdit* txtCodProc;
  QComboBox* cboOP;
  QLabel* Label2;
  QLineEdit* txtNomeProc;
  QPushButton* cmdProcurar;
};

}  // namespace janelas
