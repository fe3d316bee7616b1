#pragma once

#include <sqlite3.h>

#include <memory>
#include <string_view>

namespace engine::detalhe {

struct FinalizaComando {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
// A prepared statement, finalized with its owner.
using Comando = std::unique_ptr<sqlite3_stmt, FinalizaComando>;
// One kept by the connection: whoever uses it holds it, so dropping it from the connection's
// store never finalizes it under its user.
using ComandoGuardado = std::shared_ptr<sqlite3_stmt>;

// Resets a kept statement on leaving a scope, so that it never holds a read transaction open
// (which would keep other connections' commits out of sight and block checkpoints).
class ReiniciaAoSair {
 public:
  explicit ReiniciaAoSair(sqlite3_stmt* s) : s_(s) {}
  ~ReiniciaAoSair() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  ReiniciaAoSair(const ReiniciaAoSair&) = delete;
  ReiniciaAoSair& operator=(const ReiniciaAoSair&) = delete;

 private:
  sqlite3_stmt* s_;
};

}  // namespace engine::detalhe
