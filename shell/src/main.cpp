#include <QApplication>
#include <QTimer>

#include "Module1.h"
#include "PedidoDeSenha.h"
#include "engine/Database.h"
#include "frmMain.h"
#include "ui/Aplicacao.h"

namespace {
// The data file is missing or is not one the program can work with.
constexpr int kSaidaArquivoDeDadosInvalido = 1;
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::prepararAplicacao(app);
  // A server's password that .pgpass lacks is asked for once and kept in memory only.
  engine::fixarPedidoDeSenha(shell::pedirSenhaNaTela);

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
