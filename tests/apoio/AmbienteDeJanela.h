#pragma once

#include <QStringList>
#include <memory>
#include <string>

#include "Fixture.h"
#include "Ganchos.h"
#include "Respondedor.h"

class QTableWidget;

// The ground most window tests stand on, set in init and dropped in cleanup once the window is
// gone: the hooks, a temporary program folder with an empty data file, and the answering
// machine for the message boxes. A test class derives from it beside QObject.
namespace apoio {

class AmbienteDeJanela {
 protected:
  void abrirAmbiente();
  void fecharAmbiente();  // answers first, then the hooks, then the folder

  std::unique_ptr<Ganchos> ganchos_;
  std::unique_ptr<PastaTemporaria> pasta_;
  std::string banco_;
  std::unique_ptr<RespondedorDeTeste> respostas_;
};

// Each row of a list as its cells' texts joined by '|'.
QStringList linhasDaLista(const QTableWidget& lista);

}  // namespace apoio
