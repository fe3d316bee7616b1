#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "Module1.h"
#include "PedidoDeSenha.h"
#include "dados/Caminho.h"
#include "dados/Versao.h"
#include "engine/Database.h"
#include "frmMain.h"
#include "ui/Aplicacao.h"

namespace {
// The data file is missing or is not one the program can work with.
constexpr int kSaidaArquivoDeDadosInvalido = 1;

// `--version` and `--onde` answer on stdout without a display; anything else is Qt's, as
// always (the program itself reads no command line).
bool respondeuNaLinhaDeComando(int argc, char** argv) {
  if (argc != 2) return false;
  const std::string_view pedido = argv[1];
  if (pedido == "--version") {
    std::printf("Zelmora Financeiro %s\n", dados::kVersaoDoPrograma);
    return true;
  }
  if (pedido == "--onde") {
    std::printf("%s\n%s\n", dados::caminhoDoBanco().c_str(),
                dados::instalado() ? "(programa instalado: dados na pasta do usuário)"
                                   : "(cópia portátil: dados na pasta do programa)");
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (respondeuNaLinhaDeComando(argc, argv)) return 0;
  QApplication app(argc, argv);
  ui::prepararAplicacao(app);
  // A server's password that .pgpass lacks is asked for once and kept in memory only.
  engine::setPasswordPrompt(shell::pedirSenhaNaTela);

  int saida = kSaidaArquivoDeDadosInvalido;
  {
    shell::frmMain janela;
    if (janela.Load()) {
      janela.show();
      // Once the window is up: the copy runs beside it and never holds up the start.
      QTimer::singleShot(0, &janela, [&janela] { janela.iniciarCopiaAutomatica(); });
      saida = app.exec();
    }
  }
  Module1::liberar();
  return saida;
}
