#pragma once

#include <QMainWindow>
#include <chrono>

class QAction;
class QCloseEvent;
class QMenu;
class QTimer;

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

  // The check of the data file and the day's copy, on a thread of its own: started once the
  // window is up, and again whenever the day changes while the program is open.
  void iniciarCopiaAutomatica();
  CopiaAutomatica* copiaAutomatica() const { return copiaAutomatica_; }

 protected:
  void closeEvent(QCloseEvent* evento) override;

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

  bool haOutraJanelaAberta() const;
  void conferirODia();
  void arquivoDanificado(const QString& detalhes, const QString& copiaSa);
  void marcarArquivoDanificado(bool danificado);
  void antesDeSair();

  CopiaAutomatica* copiaAutomatica_;
  // Looks at the clock now and then: past midnight the new day gets its copy too.
  QTimer* vigiaDoDia_;
  std::chrono::year_month_day diaDaCopia_{};
  bool saindo_ = false;
};

}  // namespace shell
