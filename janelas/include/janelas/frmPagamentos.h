#pragma once

#include "ui/Form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace ui {
class Data;
class Rotulo;
}  // namespace ui

namespace janelas {

class PainelProcura;
enum class ResultadoDoPagamento;

// "Pagamentos": the open instalments of the current client one at a time, with their amount
// and due date, "Vencida" on an overdue one, and the payment of the one shown.
class frmPagamentos : public ui::Form {
  Q_OBJECT
 public:
  explicit frmPagamentos(QWidget* parent = nullptr);

  PainelProcura* painelProcura;
  QLabel* Label3;
  ui::Rotulo* lblCodigo;
  QLabel* Label4;
  ui::Rotulo* lbNome;
  QFrame* Frame2;
  QLabel* Label5;
  ui::Rotulo* lblValor;
  QLabel* Label6;
  ui::Rotulo* lblVencimento;
  QLabel* lblVencida;
  QPushButton* cmdPagou;
  ui::Data* Data2;
  ui::Data* Data1;

 protected:
  void Form_Load() override;

 private:
  void criarControles();
  void criarDadosDoCliente();
  void criarDadosDaParcela();
  void criarBotaoPagou();
  void conectarEventos();
  void definirOrdemDeFoco();

  void Data1_Reposition();
  void Data2_Reposition();
  void lblValor_Change();
  void cmdPagou_Click();
  void cmdProcurar_Click();
  void txtCodProc_Change();
  void txtNomeProc_Change();

  void avisarSeNaoRegistrado(ResultadoDoPagamento resultado);
};

}  // namespace janelas
