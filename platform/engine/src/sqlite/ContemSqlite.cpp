#include "ContemSqlite.h"

#include "Contem.h"

namespace engine::detalhe {
namespace {

void apagarAgulha(void* p) { ApagaAgulha{}(static_cast<Agulha*>(p)); }

// The needle is prepared once per statement and kept by SQLite beside the bound parameter.
void funcaoContem(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // A NULL on either side matches nothing. The needle's kept preparation says it is not NULL,
  // and a NULL name reads as no text: one call each per row, where a scan calls millions.
  auto* guardada = static_cast<Agulha*>(sqlite3_get_auxdata(ctx, 1));
  AgulhaPreparada nova;
  Agulha* agulha = guardada;
  if (agulha == nullptr) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
      sqlite3_result_int(ctx, 0);
      return;
    }
    const auto* n = sqlite3_value_text(argv[1]);
    const int nn = sqlite3_value_bytes(argv[1]);
    if (n == nullptr) {
      sqlite3_result_error_nomem(ctx);
      return;
    }
    nova = novaAgulha(n, static_cast<std::size_t>(nn));
    agulha = nova.get();
  }
  const auto* h = sqlite3_value_text(argv[0]);
  if (h == nullptr && sqlite3_value_type(argv[0]) != SQLITE_NULL) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  const bool achou =
      h != nullptr && contem(*agulha, h, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
  sqlite3_result_int(ctx, achou ? 1 : 0);
  // Last: SQLite may free the needle inside this very call.
  if (nova) sqlite3_set_auxdata(ctx, 1, nova.release(), apagarAgulha);
}

}  // namespace

int registrarContem(sqlite3* db) {
  prepararDobras();  // built before the first row, not inside a query
  return sqlite3_create_function_v2(db, kFuncaoContem, 2,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    funcaoContem, nullptr, nullptr, nullptr);
}

}  // namespace engine::detalhe
