#pragma once

#include <cstdint>
#include <optional>

#include "ui/Form.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ui {
class Data;
class Rotulo;
}  // namespace ui

namespace janelas {

class PainelProcura;

// "Carnê de Pagamento": the client chosen in the search panel, their open instalments by due
// date, and the booklet of those instalments printed or saved as PDF. Without open
// instalments the buttons are disabled and the window says so.
class frmCarne : public ui::Form {
  Q_OBJECT
 public:
  explicit frmCarne(QWidget* parent = nullptr);

  PainelProcura* painelProcura;
  QLabel* Label3;
  ui::Rotulo* lblCodigo;
  QLabel* Label4;
  ui::Rotulo* lbNome;
  QTableWidget* grdParcelas;
  QLabel* lblSemParcelas;
  QPushButton* cmdImprimir;
  QPushButton* cmdSalvarPdf;
  QPushButton* cmdFechar;
  ui::Data* Data1;
  ui::Data* Data2;

 protected:
  void Form_Load() override;

 private:
  void criarControles();
  void conectarEventos();
  void Data1_Reposition();
  void Data2_Reposition();
  void cmdImprimir_Click();
  void cmdSalvarPdf_Click();
};

}  // namespace janelas
