#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "Ambiente.h"
#include "Module1.h"
#include "PicoDeMemoria.h"
#include "SqliteDireto.h"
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

// What a user's search looks for: the last client's name (the scan reads every row before it)
// and the code of the one in the middle. Read on a connection of its own, closed before the
// program starts.
struct Procuras {
  std::string nome;
  std::string codigo;
};

Procuras escolherProcuras(const std::string& banco) {
  ConexaoDireta c(banco);
  ComandoDireto ultimo(c, "SELECT Nome FROM tblClientes ORDER BY rowid DESC LIMIT 1");
  Procuras p;
  if (ultimo.passo()) p.nome = std::string(ultimo.texto(0));
  ComandoDireto meio(c,
                     "SELECT rowid FROM tblClientes ORDER BY rowid LIMIT 1 OFFSET "
                     "(SELECT count(*) / 2 FROM tblClientes)");
  if (meio.passo()) p.codigo = std::to_string(meio.inteiro(0));
  return p;
}

// The program as a user starts it, offscreen: the main window loaded and shown, then `uso` on
// it (which prints the peak). Any message box a window shows makes the run fail.
int comOProgramaAberto(const std::string& banco, const std::function<bool(shell::frmMain&)>& uso) {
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
  dados::fixarPastaDoPrograma(pastaDe(banco));
  shell::frmMain principal;
  if (!principal.Load()) return 1;
  principal.show();
  QCoreApplication::processEvents();
  if (!uso(principal)) return 1;
  Module1::liberar();
  return perguntou ? 1 : 0;
}

// The client register opened from the menu, one search by name and one by code.
int abrirJanela(const std::string& banco) {
  const Procuras procuras = escolherProcuras(banco);
  return comOProgramaAberto(banco, [&procuras](shell::frmMain& principal) {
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
int abrirDevedores(const std::string& banco) {
  return comOProgramaAberto(banco, [](shell::frmMain& principal) {
    janelas::frmDevedores janela(*Module1::dbPrincipal, &principal);
    if (!janela.calcular()) return false;
    janela.show();
    QCoreApplication::processEvents();
    std::printf("%lld\n", static_cast<long long>(picoResidenteKb()));
    return true;
  });
}

int abrirRecordset(const std::string& banco) {
  const auto db = engine::OpenDatabase(banco, dados::definicoesDasTabelas());
  const auto rs = db->OpenRecordset("tblClientes");
  rs->MoveLast();
  rs->MoveFirst();
  std::printf("%lld\n", static_cast<long long>(picoResidenteKb()));
  return 0;
}

}  // namespace

int executarFilho(const std::string& banco, OQueAbrir oQue) {
  switch (oQue) {
    case OQueAbrir::frmClientes:
      return abrirJanela(banco);
    case OQueAbrir::frmDevedores:
      return abrirDevedores(banco);
    case OQueAbrir::Recordset:
      break;
  }
  return abrirRecordset(banco);
}

}  // namespace bancada
