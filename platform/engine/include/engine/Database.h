#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Query.h"
#include "engine/Recordset.h"
#include "engine/TableDefinitions.h"
#include "engine/Value.h"

namespace engine {

// One row of Database::query: its columns in the statement's order.
using Row = std::vector<Value>;
// Given each row of Database::query as it comes; false stops the query. It may take the row's
// values (its texts moved out): the next row is read into it afresh.
using OnRow = std::function<bool(Row&)>;
// Fills `row` with the next row for Database::appendRows, its values in the order of the fields
// named there; false when there is none left. The same row comes back each time, to be
// filled afresh.
using NextRow = std::function<bool(Row&)>;

// Called now and then while the store works (on the calling thread); false stops the work.
using KeepGoing = std::function<bool()>;

// The SQL a store speaks, for Database::query: the file's (SQLite) or the server's
// (PostgreSQL).
enum class SqlDialect { sqlite, postgresql };

// How far a copy or a restore has gone, in the store's own units (pages of the file on SQLite),
// told between steps; returning false stops it and leaves everything as it was.
using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;

// A connection to the program's data file. Nothing in this interface names SQLite, so that a
// server engine can stand beside it.
class Database {
 public:
  virtual ~Database() = default;

  // The rows `query` names, in key order: a table's name alone ("tblClientes") for all of
  // them. EngineError kNoSuchField for a field the table lacks (kUnsupportedSource for a
  // table it lacks).
  virtual std::unique_ptr<Recordset> OpenRecordset(const Query& query) = 0;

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

  // Runs statements of the program's own (its tables' layout and their upgrade steps, never a
  // user's text), several separated by ';', in the store's SQL; they give no rows and hold no
  // BEGIN or COMMIT. Inside BeginTrans they are part of it. Outside, they are one write of
  // their own, all or nothing, in the writers' turn; if one fails the store is left exactly as
  // it was (a file still kept with a rollback journal is not even switched to WAL: that waits
  // for the first ordinary write).
  virtual void execute(std::string_view sql) = 0;

  virtual SqlDialect sqlDialect() const = 0;
  // One read-only statement of the program's own (a SELECT in the store's dialect, never a
  // user's text), `values` bound to its parameters in order (?1... on the file, $1... on the
  // server), each row handed to `onRow` as the store gives it: never the whole result at
  // once. A column comes as the store holds it: null, a whole number, a real or a text on the
  // file; on the server also a yes/no, a date or an amount (numeric). False when `onRow` or
  // `keepGoing` (asked now and then while the store works, also before the first row)
  // stopped it. kUnsupportedSource for a statement that could write or is more than one; any
  // other failure as the store's other reads tell it.
  virtual bool query(std::string_view sql, const std::vector<Value>& values, const OnRow& onRow,
                     const KeepGoing& keepGoing = {}) = 0;

  // Adds the rows `nextRow` gives to `table`, each with the `fields` named (the others take
  // their defaults; a key given is kept, but on the server the key the next new row gets is not
  // moved past it: the caller moves it), in the store's fastest way: on the server one COPY,
  // on the file one prepared INSERT. All of them or none: outside BeginTrans they are one
  // write of their own; inside it a refused row takes back this call's rows only and leaves
  // the transaction as it was. A value is kept as its field's kind; a text the server cannot
  // read as that kind is refused there (the file keeps it as a text). Returns how many rows
  // were added. kUnsupportedSource for a table the store lacks, kNoSuchField for a field the
  // table lacks, kBadValue for a row with more or fewer values than `fields`; any other failure
  // as the store's other writes tell it. `nextRow` must not use this Database meanwhile.
  virtual std::int64_t appendRows(std::string_view table, const std::vector<std::string>& fields,
                                  const NextRow& nextRow) = 0;

  // Whole-store copies. A store that keeps no file of its own (a server) has none of them:
  // each throws EngineError kNotAvailable there.

  // Empty when the store reads as sound; otherwise what is wrong with it. Reading a large store
  // takes seconds: `progress` is told (the whole done) now and then, and may stop it.
  virtual std::string checkIntegrity(const Progress& progress = {}) const;
  // The quick check of every page and every tree of the store (not whether each index matches
  // its table: checkIntegrity does that). Empty when sound, else what is wrong, in the store's
  // own words. On a connection of its own that only reads: it may run on another thread, and
  // it blocks neither this connection nor another program's writes. `progress` as above; it
  // and `stop` (asked from any thread) end it at once.
  virtual std::string quickCheck(const Progress& progress = {}, std::stop_token stop = {}) const;
  // A consistent copy of everything committed, written to `target` (replaced if it exists;
  // owner-only access) and checked before this returns. Until then `target` is as it was. It
  // uses connections of its own, so it may run on another thread while this one is in use.
  virtual void copyTo(const std::string& target, const Progress& progress = {}) const;
  // The same copy, not checked: a damaged store kept aside as it stands (what it still holds
  // may be read back from it) before a sound copy takes its place. Never a copy to restore.
  virtual void keepAsIs(const std::string& target, const Progress& progress = {}) const;
  // Replaces everything in the store with the copy at `source`, in one transaction: a failure,
  // a stop or a crash midway leaves the store as it was. Result sets opened before should be
  // reopened after.
  virtual void restoreFrom(const std::string& source, const Progress& progress = {});
  // False for a store that keeps no file of its own (a server, whose copies are the server's
  // own, pg_dump): nothing should be prepared for the copies above, which refuse.
  virtual bool hasWholeStoreCopies() const { return true; }

  // The schema version the store records: the file's PRAGMA user_version (0 for a file made
  // before there was one), a server's zelmora_versao (0 without it).
  virtual int schemaVersion() const = 0;
};

// DBEngine's OpenDatabase: an existing file, shared and read-write (read-only when the file
// or its folder cannot be written). Never creates the file. EngineError when the file is
// missing or is not a database the engine can read. `definitions` hold for every result set
// of the connection. A name made by serverName opens that PostgreSQL server instead
// (EngineError naming its host and database when it cannot).
std::unique_ptr<Database> OpenDatabase(const std::string& path, TableDefinitions definitions = {});

// The name OpenDatabase takes for a PostgreSQL server: this prefix and one libpq connection
// string ("host=loja dbname=zelmora user=caixa1", or "service=zelmora"), without a password.
inline constexpr std::string_view kServerPrefix = "postgresql:";
std::string serverName(std::string_view connection);
bool isServer(std::string_view name);

// Asked when a server wants a password that libpq's password file (.pgpass) does not give:
// the store as messages name it ("banco "zelmora" no servidor "loja"") and the user. No
// answer gives up. An accepted password is kept in memory only, for every connection of the
// program to that server, and never written anywhere.
using PasswordPrompt =
    std::function<std::optional<std::string>(const std::string& database, const std::string& user)>;
void setPasswordPrompt(PasswordPrompt prompt);

}  // namespace engine
