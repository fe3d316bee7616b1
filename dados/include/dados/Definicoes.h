#pragma once

#include "engine/TableDefinitions.h"

namespace dados {

// The kinds of the fields of tblClientes and tblVencimentos, whatever a file declares (a file
// made by hand may hold dates as TEXT and the paid flag as INTEGER), and the rule that a new
// client's code is above every CodCliente, since a deleted client's instalments stay behind.
// Every connection the program opens is given these.
const engine::TableDefinitions& definicoesDasTabelas();

}  // namespace dados
