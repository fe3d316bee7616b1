#pragma once

#include <functional>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace ui {
class Data;
}

namespace janelas {

class PainelProcura;

// The top of the windows that work on one client at a time: the search panel, the hidden
// navigator over tblClientes it moves, and the "Código: … Nome: …" line of the client found.
struct ProcuraDeCliente {
  PainelProcura* painelProcura;
  ui::Data* Data1;
  QLabel* lblCodigo;
  QLabel* lbNome;
  QHBoxLayout* linhaDoCliente;
};

ProcuraDeCliente novaProcuraDeCliente(QWidget* janela);

// The panel's buttons and boxes work the navigator; `aoMudar` runs whenever it moves.
void conectarProcura(QWidget* janela, const ProcuraDeCliente& procura,
                     std::function<void()> aoMudar);

// The client current in the navigator, shown in the line (empty with none).
void mostrarClienteAtual(const ProcuraDeCliente& procura);

}  // namespace janelas
