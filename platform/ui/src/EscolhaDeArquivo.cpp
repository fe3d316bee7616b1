#include "ui/EscolhaDeArquivo.h"

#include <QFileDialog>
#include <utility>

namespace ui {
namespace {

EscolhedorDeArquivo& escolhedorAtual() {
  static EscolhedorDeArquivo escolhedor;
  return escolhedor;
}

}  // namespace

QString escolherArquivo(QWidget* parent, const PedidoDeArquivo& pedido) {
  if (const EscolhedorDeArquivo& escolhedor = escolhedorAtual()) return escolhedor(pedido);
  if (pedido.escolha == Escolha::Pasta) {
    return QFileDialog::getExistingDirectory(parent, pedido.titulo, pedido.pasta);
  }
  return QFileDialog::getOpenFileName(parent, pedido.titulo, pedido.pasta, pedido.filtro);
}

void fixarEscolhedorDeArquivo(EscolhedorDeArquivo escolhedor) {
  escolhedorAtual() = std::move(escolhedor);
}

}  // namespace ui
