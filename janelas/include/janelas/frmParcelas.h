#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class DBGrid;
}
namespace ui {
class Data;
class Rotulo;
}  // namespace ui

namespace janelas {

class PainelProcura;
struct Plano;

// "Cadastro de Parcelas": the open instalments of the current client in an editable grid, and
// the total and count from which a plan of equal monthly instalments is generated.
class frmParcelas : public ui::Form {
  Q_OBJECT
 public:
  explicit frmParcelas(QWidget* parent = nullptr);

  // The largest plan accepted: fifty years of monthly instalments.
  static constexpr int kMaximoDePrestacoes = 600;

  PainelProcura* painelProcura;
  QLabel* Label6;
  ui::Rotulo* lblCodigo;
  QLabel* Label5;
  ui::Rotulo* lbNome;
  QLabel* Label3;
  QLineEdit* txtValorTotal;
  QLabel* Label4;
  QLineEdit* txtPrestacoes;
  QPushButton* cmdParcelar;
  grid::DBGrid* DBGrid1;
  ui::Data* Data1;
  ui::Data* Data2;

 protected:
  void Form_Load() override;

 private:
  void criarControles();
  void conectarEventos();
  void definirOrdemDeFoco();

  void Data1_Reposition();
  void DBGrid1_BeforeUpdate(int* cancel);
  void cmdParcelar_Click();
  void cmdProcurar_Click();
  void txtCodProc_Change();
  void txtNomeProc_Change();

  void gravarPlano(const Plano& plano, std::int64_t codigo);
  bool clienteExisteNoBanco(std::int64_t codigo) const;
  void formatarColunasDaGrade();
  void avisar(const QString& texto);
  QString textoSemCliente() const;
  QString textoParcelaIncompleta(int coluna) const;
  QString textoClienteExcluido(std::int64_t codigo) const;
};

}  // namespace janelas
