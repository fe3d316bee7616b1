#include "TransacaoDoPlano.h"

#include "engine/Database.h"

namespace janelas {

TransacaoDoPlano::TransacaoDoPlano(engine::Database& banco) : banco_(banco) { banco_.BeginTrans(); }

TransacaoDoPlano::~TransacaoDoPlano() {
  if (confirmada_) return;
  try {
    // A failed COMMIT may already have ended the transaction in the store.
    if (banco_.inTransaction()) banco_.Rollback();
  } catch (...) {
    // The error that brought us here is the one worth reporting.
  }
}

void TransacaoDoPlano::confirmar() {
  banco_.CommitTrans();
  confirmada_ = true;
}

}  // namespace janelas
