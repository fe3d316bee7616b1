#pragma once

#include <vector>

#include "dados/Recebimento.h"
#include "janelas/ProcuraDeCliente.h"
#include "ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ui {
class Data;
}

namespace janelas {

class PainelProcura;

// "Receber Parcelas": a client chosen with the search panel, their open instalments in
// due-date order with the late charges of today (the shop's rule in "Dados da Loja"); several
// can be chosen. "&Receber" asks, then in one write transaction marks them paid and records
// each payment with its charges and the form of payment, and offers the receipt. A "Valor
// recebido" below the total pays part of one instalment: the charges first, then the amount,
// the rest left open. "P&IX..." shows the QR code of "Valor recebido" (only with a PIX key).
class frmReceber : public ui::Form {
  Q_OBJECT
 public:
  explicit frmReceber(QWidget* parent = nullptr);

  PainelProcura* painelProcura;
  QLabel* lblCodigo;
  QLabel* lbNome;
  QTableWidget* lstParcelas;  // Vencimento, Valor, Dias de atraso, Multa, Juros, Total
  QLabel* lblTotal;
  QComboBox* cboForma;  // no form chosen at first: the clerk must choose one
  QLineEdit* txtValorRecebido;
  QPushButton* cmdReceber;
  QPushButton* cmdPix;
  QPushButton* cmdFechar;
  ui::Data* Data1;  // the clients, moved by the search panel only

  // The instalments listed, in the list's order.
  const std::vector<dados::ParcelaAReceber>& parcelas() const { return parcelas_; }

 protected:
  void Form_Load() override;
  void keyPressEvent(QKeyEvent* event) override;  // Esc closes

 private:
  ProcuraDeCliente procura_{};
  void criarControles();
  void conectarEventos();
  void Data1_Reposition();
  void listarParcelas();
  std::vector<dados::ParcelaAReceber> escolhidas() const;
  void selecaoMudou();
  void cmdReceber_Click();
  void cmdPix_Click();
  void oferecerRecibo(const dados::ResultadoDoRecebimento& r, const std::string& forma,
                      relogio::Instante quando);
  void mostrarRecusa(const dados::ResultadoDoRecebimento& r,
                     const std::vector<dados::ParcelaAReceber>& escolhidas);

  std::vector<dados::ParcelaAReceber> parcelas_;
};

}  // namespace janelas
