#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "Module1.h"
#include "PicoDeMemoria.h"
#include "dados/Caminho.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "frmMain.h"
#include "janelas/PainelProcura.h"
#include "janelas/frmClientes.h"
#include "janelas/frmDevedores.h"
#include "ui/Aplicacao.h"
#include "ui/MsgBox.h"

namespace bancada {
namespace {

std::int64_t picoResidenteKb() {
  std::ifstream status("/proc/self/status");
  std::string linha;
  while (std::getline(status, linha)) {
    if (linha.rfind("VmHWM:", 0) == 0) return std::stoll(linha.substr(6));
  }
  return -1;
}

// The program as a user starts it, offscreen: the main window loaded and shown, then `uso` on
// it (which prints the peak). Any message box a window shows makes the run fail.
int comOProgramaAberto(const std::string& pasta, const std::function<bool(shell::frmMain&)>& uso) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static char nome[] = "bancada_memoria";
  static char* argv[] = {nome, nullptr};
  int argc = 1;
  QApplication app(argc, argv);
  ui::prepararAplicacao(app);
  bool perguntou = false;
  ui::fixarRespondedor([&perguntou](const ui::Pergunta&) {
    perguntou = true;
    return ui::Resposta::OK;
  });
  dados::fixarPastaDoPrograma(pasta);
  shell::frmMain principal;
  if (!principal.Load()) return 1;
  principal.show();
  QCoreApplication::processEvents();
  if (!uso(principal)) return 1;
  Module1::liberar();
  return perguntou ? 1 : 0;
}

// The client register opened from the menu, one search by name and one by code.
int abrirJanela(const std::string& pasta, EscolhaDasProcuras escolher) {
  const Procuras procuras = escolher(pasta);
  return comOProgramaAberto(pasta, [&procuras](shell::frmMain& principal) {
    janelas::frmClientes janela(*Module1::dbPrincipal, &principal);
    janela.show();
    QCoreApplication::processEvents();
    auto* painel = janela.findChild<janelas::PainelProcura*>();
    if (painel == nullptr) return false;
    painel->txtNomeProc->setText(QString::fromStdString(procuras.nome));
    painel->cmdProcurar->click();
    painel->txtNomeProc->clear();
    painel->txtCodProc->setText(QString::fromStdString(procuras.codigo));
    painel->cmdProcurar->click();
    QCoreApplication::processEvents();
    std::printf("%lld\n", static_cast<long long>(picoResidenteKb()));
    return true;
  });
}

// The debtors' report computed and its window shown over the main window.
int abrirDevedores(const std::string& pasta) {
  return comOProgramaAberto(pasta, [](shell::frmMain& principal) {
    janelas::frmDevedores janela(*Module1::dbPrincipal, &principal);
    if (!janela.calcular()) return false;
    janela.show();
    QCoreApplication::processEvents();
    std::printf("%lld\n", static_cast<long long>(picoResidenteKb()));
    return true;
  });
}

// The program's store by the program's rule (its data file, or the server its
// "zelmora.servidor" names), without windows.
int abrirRecordset(const std::string& pasta) {
  dados::fixarPastaDoPrograma(pasta);
  const auto db = engine::OpenDatabase(dados::caminhoDoBanco(), dados::definicoesDasTabelas());
  const auto rs = db->OpenRecordset("tblClientes");
  rs->MoveLast();
  rs->MoveFirst();
  std::printf("%lld\n", static_cast<long long>(picoResidenteKb()));
  return 0;
}

}  // namespace

int executarFilho(const std::string& pasta, OQueAbrir oQue, EscolhaDasProcuras escolher) {
  switch (oQue) {
    case OQueAbrir::frmClientes:
      return abrirJanela(pasta, escolher);
    case OQueAbrir::frmDevedores:
      return abrirDevedores(pasta);
    case OQueAbrir::Recordset:
      break;
  }
  return abrirRecordset(pasta);
}

}  // namespace bancada
