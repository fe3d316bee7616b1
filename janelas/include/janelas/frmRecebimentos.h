#pragma once

#include <QString>
#include <map>
#include <vector>

#include "dados/Pagamentos.h"
#include "engine/Money.h"
#include "ui/Form.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace engine {
class Database;
}

namespace janelas {

// "Recebimentos": the cash of the days between two (today by default): the payments made on
// them, with count and total, and the undos made on them (whenever the payment was made, its
// own date beside it), with count and total, and the net. A day's cash never changes after the
// day: a payment undone later is a refund of the day of the undo. Printed, saved as PDF or
// exported as CSV.
class frmRecebimentos : public ui::Form {
  Q_OBJECT
 public:
  explicit frmRecebimentos(engine::Database& banco, QWidget* parent = nullptr);

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QTableWidget* lstRecebidos;   // Pago em, Código, Cliente, Vencimento, Valor
  QTableWidget* lstEstornados;  // the same, then Estornado em and Motivo
  QLabel* lblResumo;            // "3 pagamentos, total R$ 450,00"
  QLabel* lblEstornados;        // "1 estorno, total R$ 50,00"
  QLabel* lblLiquido;           // "Líquido do período: R$ 400,00"
  // The payments by form, charges apart: "PIX: 2 pagamentos, valor R$ 200,00, multa R$ 4,00,
  // juros R$ 0,66", one line each.
  QLabel* lblPorForma;
  QPushButton* cmdImprimir;
  QPushButton* cmdSalvarPdf;
  QPushButton* cmdExportarCsv;
  QPushButton* cmdFechar;

  // Reads the period again (the boxes' changes do it by themselves).
  void listar();

 protected:
  void Form_Load() override;

 private:
  void criarControles();
  QString nomeDoCliente(std::int64_t codigo);
  QString tituloDoPeriodo() const;
  QStringList resumo() const;
  QStringList linhasPorForma() const;
  void imprimir(bool emPapel);
  void exportarCsv();

  engine::Database& banco_;
  std::vector<dados::Pagamento> recebidos_, estornados_;
  engine::Money total_, totalEstornado_;
  std::map<std::int64_t, QString> nomes_;
};

}  // namespace janelas
