#pragma once

#include <string>

class QWidget;

namespace shell {

// An installed copy's first start: no data file in the user's folder yet, and the package's
// empty one to begin with. A portable copy never qualifies (its file is the user's to make).
bool podeComecarComArquivoVazio();

// Tells why the file could not be used (`motivo`, as at any failed start) and asks whether to
// begin with a new, empty file ("Não" the default). On "Sim" the package's empty file is copied
// into place, owner-only. False when the user said "Não" or the copy failed (that was told).
bool comecarComArquivoVazio(QWidget* janela, const std::string& motivo);

}  // namespace shell
