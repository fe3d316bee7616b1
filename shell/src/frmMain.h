#pragma once

#include <QMainWindow>

class QAction;
class QMenu;

namespace shell {

class CopiaAutomatica;

// "Zelmora Financeiro": the window the program begins in. Its load opens the data file and
// the program-wide handles; its menu opens the working windows, one at a time, modally.
class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);

  // Form_Load, before the window is first shown. False when the data file could not be used:
  // the reason has been shown in a message box (and written to stderr), and the window must
  // never be shown.
  bool Load();

  QMenu* mnuArquivo;
  QAction* mnuClientes;
  QAction* mnuPagamentos;
  QAction* mnuParcelas;
  QAction* mnuSeparador;
  QAction* mnuSair;

  // What a shop prints: the debtors' list, a client's payment booklet, and the shop's own
  // data that heads both.
  QMenu* mnuRelatorios;
  QAction* mnuDevedores;
  QAction* mnuCarne;
  QAction* mnuSeparadorRelatorios;
  QAction* mnuDadosDaLoja;

  // Tools beside the register: undoing a payment, the cash received, copies of the file.
  QMenu* mnuFerramentas;
  QAction* mnuReceberParcelas;
  QAction* mnuEstornarPagamento;
  QAction* mnuRecebimentos;
  QAction* mnuSeparadorFerramentas;
  QAction* mnuCopiaDeSeguranca;
  QAction* mnuRestaurarCopia;
  QAction* mnuExportarDados;

  // "Sobre": the version, where the data lives and which store is in use.
  QMenu* mnuAjuda;
  QAction* mnuSobre;

  // The day's copy of the data file, on a thread of its own: started once the window is up.
  void iniciarCopiaAutomatica();
  CopiaAutomatica* copiaAutomatica() const { return copiaAutomatica_; }

 private:
  void criarMenu();
  void conectarEventos();

  void Form_Load();
  void mnuClientes_Click();
  void mnuPagamentos_Click();
  void mnuParcelas_Click();
  void mnuReceberParcelas_Click();
  void mnuEstornarPagamento_Click();
  void mnuRecebimentos_Click();
  void mnuSair_Click();
  void mnuCopiaDeSeguranca_Click();
  void mnuRestaurarCopia_Click();
  void mnuExportarDados_Click();
  void mnuDevedores_Click();
  void mnuCarne_Click();
  void mnuDadosDaLoja_Click();

  void avisarSemCopiaAutomatica(const QString& falha);
  bool haOutraJanelaAberta() const;

  CopiaAutomatica* copiaAutomatica_;
};

}  // namespace shell
