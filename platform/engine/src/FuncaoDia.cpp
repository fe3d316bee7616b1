#include "FuncaoDia.h"

#include <string>
#include <string_view>

#include "Datas.h"

namespace engine::detalhe {
namespace {

void funcaoDia(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* x = argv[0];
  const int tipo = sqlite3_value_type(x);
  // A number in a date field is no day (see lerColuna); a blob is read as its text there too.
  if (tipo == SQLITE_NULL || tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(x));
  if (t == nullptr) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string_view texto(t, static_cast<std::size_t>(sqlite3_value_bytes(x)));
  const std::optional<Dia> dia = diaGuardado(texto);
  if (!dia) {
    sqlite3_result_null(ctx);
  } else if (texto.size() == 10 && texto[4] == '-') {
    sqlite3_result_value(ctx, x);  // already the day as the file should keep it
  } else {
    const std::string iso = isoDeDia(*dia);
    sqlite3_result_text(ctx, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
  }
}

}  // namespace

int registrarDia(sqlite3* db) {
  return sqlite3_create_function_v2(db, kFuncaoDia, 1,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    funcaoDia, nullptr, nullptr, nullptr);
}

}  // namespace engine::detalhe
