#pragma once

#include <functional>
#include <string>

#include "engine/Database.h"

class QWidget;

namespace shell {

// Why a file cannot take the place of the data file: `motivo` in Portuguese (empty when it
// can), and SQLite's own findings on a damaged file in `detalhes`.
struct Recusa {
  std::string motivo;
  std::string detalhes;
};

// Why the file at `copia` cannot take the place of the data file `banco`: it must be a data
// file of this program (both tables, every field), sound, of a version this program reads.
// The copy is only read; `andamento` is told while it is checked.
Recusa motivoParaRecusarACopia(const std::string& copia, const std::string& banco,
                               const engine::Progress& andamento = {});

enum class Restauracao { Nenhuma, Reaberta, ReinicieOPrograma };

// "Res&taurar Cópia...": the user picks a copy; it is copied to a private temporary beside the
// data file, and that is checked, confirmed by the user and restored, so that what was checked
// is what is restored (the chosen file may change meanwhile, or be the very file kept next).
// The file in use is kept as "zelmora.mdb.antes-da-restauracao"; the copy's contents replace
// the file's in one transaction; then `reabrir` reopens the program's handles on it. Whatever
// fails before the replacement leaves the data file as it was, and the user is told in every
// case.
Restauracao restaurarCopia(QWidget* pai, engine::Database& db,
                           const std::function<void()>& reabrir);

}  // namespace shell
