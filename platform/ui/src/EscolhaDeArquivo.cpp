/*
 * Gets a path from the function kept in escolhedorAtual or, when none is set, from a modal Qt
 * dialog for one existing file or folder.
 */
#include "ui/EscolhaDeArquivo.h"

#include <utility>

#include "ui/DialogoDeArquivo.h"

namespace ui {
namespace {

// Being local, the static is built at first use, so it is ready even for a call made while other
// globals are still being initialized.
EscolhedorDeArquivo& escolhedorAtual() {
  static EscolhedorDeArquivo escolhedor;
  return escolhedor;
}

}  // namespace

QString escolherArquivo(QWidget* parent, const PedidoDeArquivo& pedido) {
  if (const EscolhedorDeArquivo& escolhedor = escolhedorAtual()) return escolhedor(pedido);
  const bool pasta = pedido.escolha == Escolha::Pasta;
  const auto dialogo =
      novoDialogoDeArquivo(parent, pedido.titulo, pedido.pasta, pasta ? QString() : pedido.filtro);
  dialogo->setFileMode(pasta ? QFileDialog::Directory : QFileDialog::ExistingFile);
  dialogo->setOption(QFileDialog::ShowDirsOnly, pasta);
  if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty()) return {};
  return dialogo->selectedFiles().constFirst();
}

void fixarEscolhedorDeArquivo(EscolhedorDeArquivo escolhedor) {
  escolhedorAtual() = std::move(escolhedor);
}

}  // namespace ui
