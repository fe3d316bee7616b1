#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// The one error type of the engine layer: the engine's own message and code (SQLite's extended
// result code on the SQLite engine; kNoCurrentRow and friends for our own checks and for the
// server store).
class EngineError : public std::runtime_error {
 public:
  enum Code : int {
    kNoCurrentRow = -1,       // a row operation with no current row (BOF/EOF, empty set)
    kRowDeleted = -2,         // the row was deleted by another connection since it was read
    kNotEditing = -3,         // SetField/Update without AddNew or Edit
    kUnsupportedSource = -4,  // a record source that is neither a table nor SELECT * FROM t WHERE
    kNoSuchField = -5,
    kBadValue = -6,  // a value the field's kind does not accept
    kNoTransaction = -7,
    kTransactionOpen = -8,  // BeginTrans while one is already open (they do not nest)
    kNotAvailable = -9,     // an operation this kind of store does not offer
    kRowChanged = -10,      // the row was changed by another connection since it was read
    // Server store: the connection broke (the server rolled back what was in progress; the
    // next operation connects again), a lock waited on for too long, any other server error.
    kConnectionLost = -11,
    kServerBusy = -12,
    kServerError = -13,
  };

  EngineError(std::string message, int code, std::string details = {})
      : std::runtime_error(message), code_(code), details_(std::move(details)) {}
  int code() const { return code_; }
  // The store's own words about it (a server's English text), for a box's details; the message
  // itself says in Portuguese what happened.
  const std::string& details() const { return details_; }
  // True for "the file is locked by someone else" conditions, after the busy timeout ran out.
  bool isBusy() const;
  // True when the store's own contents cannot be read back as written (a damaged file).
  bool isDamaged() const;

 private:
  int code_;
  std::string details_;
};

}  // namespace engine
