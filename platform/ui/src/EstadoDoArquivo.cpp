/*
 * Keeps one process-wide flag saying whether the data file is damaged, and derives from it a
 * warning text that stays empty while the flag is down.
 */
#include "ui/EstadoDoArquivo.h"

namespace ui {
namespace {
bool danificado_ = false;
}

void marcarArquivoDanificado(bool danificado) { danificado_ = danificado; }

bool arquivoDanificado() { return danificado_; }

QString avisoDeArquivoDanificado() {
  if (!danificado_) return {};
  return QStringLiteral(
      "Atenção: o arquivo de dados está danificado, e parte dos clientes e das parcelas pode "
      "não aparecer. Restaure a cópia indicada pelo menu Ferramentas, Restaurar Cópia...");
}

}  // namespace ui
