#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "Ambiente.h"
#include "PicoDeMemoria.h"
#include "dados/Caminho.h"
#include "engine/Database.h"
#include "ui/Aplicacao.h"
#include "ui/MsgBox.h"
#include "windows/frmClientes.h"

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

int abrirJanela(const std::string& banco) {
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
  const auto dbPrincipal = engine::OpenDatabase(banco);
  janelas::frmClientes janela(*dbPrincipal);
  janela.show();
  QCoreApplication::processEvents();
  std::printf("%lld\n", static_cast<long long>(picoResidenteKb()));
  return perguntou ? 1 : 0;
}

int abrirRecordset(const std::string& banco) {
  const auto db = engine::OpenDatabase(banco);
  const auto rs = db->OpenRecordset("tblClientes");
  rs->MoveLast();
  rs->MoveFirst();
  std::printf("%lld\n", static_cast<long long>(picoResidenteKb()));
  return 0;
}

}  // namespace

int executarFilho(const std::string& banco, OQueAbrir oQue) {
  return oQue == OQueAbrir::frmClientes ? abrirJanela(banco) : abrirRecordset(banco);
}

}  // namespace bancada
