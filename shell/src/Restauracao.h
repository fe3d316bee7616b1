#pragma once

#include <functional>
#include <string>

#include "engine/Database.h"

class QWidget;

namespace shell {

// Why the file at `copia` cannot take the place of the data file `banco`; empty when it can:
// a data file of this program (both tables, every field), sound, of a version this program
// reads. The copy is only read; `andamento` is told while it is checked.
std::string motivoParaRecusarACopia(const std::string& copia, const std::string& banco,
                                    const engine::Andamento& andamento = {});

enum class Restauracao { Nenhuma, Reaberta, ReinicieOPrograma };

// "Res&taurar Cópia...": the user picks a copy; it is checked and the user confirms; the file
// in use is kept as "zelmora.mdb.antes-da-restauracao"; the copy's contents replace the file's
// in one transaction; then `reabrir` reopens the program's handles on it. Whatever fails
// before the replacement leaves the data file as it was, and the user is told in every case.
Restauracao restaurarCopia(QWidget* pai, engine::Database& db,
                           const std::function<void()>& reabrir);

}  // namespace shell
