#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "ui/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace engine {
class Database;
}

namespace janelas {

class ModeloDeDevedores;

// "Relatório de Devedores": every client with an overdue unpaid instalment, how much and how
// late, the totals and the overdue amount by days late; printed, saved as PDF or CSV. A double
// click (or Enter) on a row opens the payment window on that client, and the report is
// computed again when it closes.
class frmDevedores : public ui::Form {
  Q_OBJECT
 public:
  explicit frmDevedores(engine::Database& banco, QWidget* parent = nullptr);
  ~frmDevedores() override;

  // Computes the report (a progress dialog with "Cancelar" after half a second), then shows
  // the window modally. Cancelled, or failed with a message, the window never shows: 0.
  int abrir();
  // Computes the report afresh into the list and the totals (the progress dialog as above).
  // False when cancelled or failed (the message already shown); the list is then unchanged.
  bool calcular();

  // What a double click on a row opens; tests put their own in place. The default is the
  // payment window with that client current.
  using AbrirPagamentos = std::function<void(QWidget* janela, std::int64_t codigoDoCliente)>;
  static void fixarAbrirPagamentos(AbrirPagamentos abrir);
  // How long the computing goes before its progress dialog shows (half a second); tests
  // make it 0.
  static void fixarEsperaDoProgresso(std::chrono::milliseconds espera);

  // Every column, each way ("Valor vencido, maior primeiro", "Nome, de A a Z", ...): the list
  // sorted from the keyboard as a header click sorts it.
  QComboBox* cboOrdem;
  QTableView* grdDevedores;
  ModeloDeDevedores* modelo;
  QLabel* lblDevedores;
  QLabel* lblTotalVencido;
  QLabel* lblTotalAVencer;
  QLabel* lblFaixas[5];
  QLabel* lblSemData;   // shown only when some overdue instalment has no date
  QLabel* lblSemValor;  // shown only when some overdue instalment has no amount
  QPushButton* cmdImprimir;
  QPushButton* cmdSalvarPdf;
  QPushButton* cmdExportarCsv;
  QPushButton* cmdFechar;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void criarControles();
  void abrirPagamentosDaLinha(int linha);
  void mostrarOrdem();
  void cmdImprimir_Click();
  void cmdSalvarPdf_Click();
  void cmdExportarCsv_Click();

  engine::Database& banco_;
  struct Totais;
  std::unique_ptr<Totais> totais_;
};

}  // namespace janelas
