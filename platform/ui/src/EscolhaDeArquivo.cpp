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
  // Qt's own dialog: the same on every desktop, and in Portuguese with Qt's translations.
  const auto opcoes = QFileDialog::DontUseNativeDialog;
  if (pedido.escolha == Escolha::Salvar) {
    return QFileDialog::getSaveFileName(parent, pedido.titulo, pedido.sugestao, pedido.filtro,
                                        nullptr, opcoes);
  }
  return QFileDialog::getOpenFileName(parent, pedido.titulo, pedido.sugestao, pedido.filtro,
                                      nullptr, opcoes);
}

void fixarEscolhedorDeArquivo(EscolhedorDeArquivo escolhedor) {
  escolhedorAtual() = std::move(escolhedor);
}

}  // namespace ui
