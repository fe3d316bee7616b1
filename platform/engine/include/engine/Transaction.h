#pragma once

#include "engine/Database.h"

namespace engine {

// Rows written together reach the store together or not at all: begun on construction, rolled
// back on destruction unless committed, so that a failure anywhere leaves the store as it was.
// The destructor never throws: the error that brought it there is the one worth reporting.
class Transaction {
 public:
  explicit Transaction(Database& database) : database_(database) { database_.BeginTrans(); }
  ~Transaction() {
    if (committed_) return;
    try {
      // A failed COMMIT may already have ended the transaction in the store.
      if (database_.inTransaction()) database_.Rollback();
    } catch (...) {
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    database_.CommitTrans();
    committed_ = true;
  }

 private:
  Database& database_;
  bool committed_ = false;
};

}  // namespace engine
