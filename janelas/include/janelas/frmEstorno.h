#pragma once

#include <vector>

#include "dados/Pagamentos.h"
#include "janelas/ProcuraDeCliente.h"
#include "ui/Form.h"

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ui {
class Data;
}

namespace janelas {

class PainelProcura;

// "Estorno de Pagamento": a client chosen with the search panel, the payments recorded for
// them, newest first, with the late charges and the form each was received with, and for the one
// selected "&Estornar" (the instalment open again, the payment kept as undone with its reason) or
// "&Recibo..." (printed or saved as PDF).
class frmEstorno : public ui::Form {
  Q_OBJECT
 public:
  explicit frmEstorno(QWidget* parent = nullptr);

  PainelProcura* painelProcura;
  QLabel* lblCodigo;
  QLabel* lbNome;
  QTableWidget*
      lstPagamentos;  // Vencimento, Valor, Multa, Juros, Forma, Pago em, Estornado, Motivo
  QPushButton* cmdEstornar;
  QPushButton* cmdRecibo;
  QAction* mnuImprimirRecibo;
  QAction* mnuSalvarRecibo;
  QPushButton* cmdFechar;
  ui::Data* Data1;  // the clients, moved by the search panel only

  // The payments listed, in the list's order.
  const std::vector<dados::Pagamento>& pagamentos() const { return pagamentos_; }

 protected:
  void Form_Load() override;

 private:
  ProcuraDeCliente procura_{};
  void criarControles();
  void conectarEventos();
  void Data1_Reposition();
  void listarPagamentos();
  void atualizarBotoes();
  const dados::Pagamento* selecionado() const;
  void cmdEstornar_Click();
  void recibo(bool imprimir);

  std::vector<dados::Pagamento> pagamentos_;
};

}  // namespace janelas
