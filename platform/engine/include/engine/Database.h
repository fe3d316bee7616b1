#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Recordset.h"

namespace engine {

// A connection to the program's data file. Nothing in this interface names SQLite, so that a
// server engine can stand beside it.
class Database {
 public:
  virtual ~Database() = default;

  // A table name ("tblClientes": every row, in key order) or an SQL text of the one form the
  // program uses, "SELECT * FROM <table> [WHERE <condition>][;]" (rows in the store's order).
  // The condition is the program's own text, never a user's. Anything else: kUnsupportedSource.
  virtual std::unique_ptr<Recordset> OpenRecordset(std::string_view source) = 0;

  // An outer transaction: every Update/Delete until CommitTrans is written together, or not at
  // all after Rollback (result sets that added rows meanwhile should then be reopened).
  virtual void BeginTrans() = 0;
  virtual void CommitTrans() = 0;
  virtual void Rollback() = 0;
  virtual bool inTransaction() const = 0;

  // What start-up checks before trusting the file.
  virtual bool hasTable(std::string_view table) const = 0;
  virtual std::vector<std::string> fieldNames(std::string_view table) const = 0;

  virtual const std::string& path() const = 0;
};

// DBEngine's OpenDatabase: an existing file, shared and read-write (read-only when the file
// or its folder cannot be written). Never creates the file. EngineError when the file is
// missing or is not a database the engine can read.
std::unique_ptr<Database> OpenDatabase(const std::string& path);

}  // namespace engine
