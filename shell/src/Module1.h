#pragma once

#include <memory>

#include "engine/Database.h"
#include "engine/Recordset.h"

// The program-wide handles, opened by the main window's load and kept until the program ends.
namespace Module1 {

// The client register works out each client's status on this one.
extern std::unique_ptr<engine::Database> dbPrincipal;
// Held open for the whole run, though nothing reads them: they keep both tables proven
// readable from start-up on.
extern std::unique_ptr<engine::Recordset> rsClientes;
extern std::unique_ptr<engine::Recordset> rsVencimentos;

// Result sets first, then the database: what the end of the program does.
void liberar();

}  // namespace Module1
