/*
 * Holds the shared database and record set handles and releases them in a fixed order.
 */
#include "Module1.h"

namespace Module1 {

std::unique_ptr<engine::Database> dbPrincipal;
std::unique_ptr<engine::Recordset> rsClientes;
std::unique_ptr<engine::Recordset> rsVencimentos;

void liberar() {
  rsVencimentos.reset();
  rsClientes.reset();
  dbPrincipal.reset();
}

}  // namespace Module1
