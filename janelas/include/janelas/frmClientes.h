#pragma once

#include "ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace engine {
class Database;
}

namespace ui {
class Data;
class Rotulo;
}  // namespace ui

namespace janelas {

class ListaTravada;
class PainelProcura;

// "Cadastro de Clientes": browse, add, change and delete clients; each client shown as
// "Devedor" or "Normal" from its open instalments, worked out on the program-wide handle.
class frmClientes : public ui::Form {
  Q_OBJECT
 public:
  explicit frmClientes(engine::Database& dbPrincipal, QWidget* parent = nullptr);

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void criarControles();
  void criarDadosDoCliente();
  void definirOrdemDoFoco();
  void conectarEventos();

  void Data1_Reposition();
  void cmdNovo_Click();
  void cmdAtualizar_Click();
  void cmdExcluir_Click();
  void cmdProcurar_Click();
  void txtCodProc_Change();
  void txtNomeProc_Change();

  void mostrarSituacao();
  void mostrarClienteAtual();

  engine::Database& dbPrincipal_;

  PainelProcura* painel_;
  ui::Data* Data1;
  QPushButton* cmdNovo;
  QPushButton* cmdAtualizar;
  QPushButton* cmdExcluir;
  QGroupBox* Frame2;
  QLabel* Label3;
  ui::Rotulo* lblCodigo;
  QLabel* Label4;
  ListaTravada* cboSituacao;
  QLabel* Label5;
  QLineEdit* txtNome;
  QLabel* Label6;
  QLineEdit* txtEndereco;
  QLabel* Label7;
  QLineEdit* txtCidade;
  QLabel* Label8;
  QLineEdit* txtEstado;
  QLabel* Label9;
  QLineEdit* txtCEP;
  QLabel* Label10;
  QLineEdit* txtTelefone;
};

}  // namespace janelas
