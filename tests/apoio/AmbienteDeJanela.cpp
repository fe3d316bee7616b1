/*
 * Sets up and tears down what a window test stands on, and flattens a table into strings that a
 * test can compare.
 */
#include "AmbienteDeJanela.h"

#include <QTableWidget>

namespace apoio {

void AmbienteDeJanela::abrirAmbiente() {
  ganchos_ = std::make_unique<Ganchos>();
  pasta_ = std::make_unique<PastaTemporaria>();
  banco_ = criarBancoVazio(*pasta_);
  ganchos_->pastaDoPrograma(pasta_->caminho().string());
  respostas_ = std::make_unique<RespondedorDeTeste>();
}

void AmbienteDeJanela::fecharAmbiente() {
  respostas_.reset();
  ganchos_.reset();
  // Last, because until ganchos_ is gone the program's folder still points here.
  pasta_.reset();
}

QStringList linhasDaLista(const QTableWidget& lista) {
  QStringList linhas;
  for (int l = 0; l < lista.rowCount(); ++l) {
    QStringList celulas;
    for (int c = 0; c < lista.columnCount(); ++c) celulas << lista.item(l, c)->text();
    linhas << celulas.join('|');
  }
  return linhas;
}

}  // namespace apoio
