#pragma once

#include "dados/Encargos.h"

// The late charges "Receber Parcelas" adds, kept with the shop's data in the user's settings;
// all 0 (the default) charges nothing. A value edited by hand beyond the law's caps reads as
// the cap.
namespace janelas {

dados::RegraDeEncargos lerEncargos();
void gravarEncargos(const dados::RegraDeEncargos& encargos);

}  // namespace janelas
