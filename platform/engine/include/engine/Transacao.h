#pragma once

#include "engine/Database.h"

namespace engine {

// Rows written together reach the store together or not at all: begun on construction, rolled
// back on destruction unless confirmed, so that a failure anywhere leaves the store as it was.
// The destructor never throws: the error that brought it there is the one worth reporting.
class Transacao {
 public:
  explicit Transacao(Database& banco) : banco_(banco) { banco_.BeginTrans(); }
  ~Transacao() {
    if (confirmada_) return;
    try {
      // A failed COMMIT may already have ended the transaction in the store.
      if (banco_.inTransaction()) banco_.Rollback();
    } catch (...) {
    }
  }
  Transacao(const Transacao&) = delete;
  Transacao& operator=(const Transacao&) = delete;

  void confirmar() {
    banco_.CommitTrans();
    confirmada_ = true;
  }

 private:
  Database& banco_;
  bool confirmada_ = false;
};

}  // namespace engine
