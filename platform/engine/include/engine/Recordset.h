#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Condition.h"
#include "engine/Value.h"

namespace engine {

using Bookmark = std::int64_t;  // a row's key, stable for the life of the row

// Told about what happens on a result set, so that a navigator or a grid over it stays in step
// whoever moves it (the bar, a window's code, FindFirst).
class RecordsetObserver {
 public:
  virtual ~RecordsetObserver() = default;
  // Before the current row changes: the moment to write a bound control's pending text.
  virtual void beforeMove() {}
  // After every move (MoveFirst/Next/Previous/Last, a successful FindFirst, a Bookmark set),
  // also when the move ends at BOF or EOF.
  virtual void afterMove() {}
  // In Update, before the pending row is written: the row may still be changed with SetField.
  // Throwing aborts the Update with the row still pending.
  virtual void beforeUpdate() {}
  // After AddNew began a pending row (bound controls empty themselves for it).
  virtual void afterAddNew() {}
  // After a row was added, saved or deleted through this result set, or a pending row dropped.
  virtual void afterChange() {}
};

// A dynaset: the keys of its rows, read once and listed in key order (a table's and a query's
// alike, on either store), and the current row's values, read when it becomes current. A query
// reads its keys on opening; a whole table only proves itself readable then and reads its keys
// when first moved in or asked for its count or position, leaving out rows added after opening.
// Position, count, moves and bookmarks cost nothing that grows with the set.
class Recordset {
 public:
  enum class EditMode { None, Edit, AddNew };

  virtual ~Recordset() = default;

  // Fields, in the table's order. Names are matched without regard to ASCII case.
  virtual int fieldCount() const = 0;
  virtual const std::string& fieldName(int index) const = 0;
  virtual FieldKind fieldKind(int index) const = 0;
  virtual int fieldIndex(std::string_view name) const = 0;  // -1 when there is none

  // The current row's field (the pending value during AddNew/Edit); null with no current row.
  virtual Value Field(int index) const = 0;
  Value Field(std::string_view name) const;
  // Only during AddNew/Edit; the value is converted to the field's kind or EngineError(kBadValue).
  virtual void SetField(int index, Value value) = 0;
  void SetField(std::string_view name, Value value);

  virtual void AddNew() = 0;  // a new, empty pending row; AbsolutePosition reads -1 meanwhile
  // Re-reads the current row from the store and makes it pending; kRowDeleted if it is gone.
  // The row as this set showed it before (peekRow's values, or the current row's) is kept: it
  // is what Update and Delete check the store against.
  virtual void Edit() = 0;
  // Writes the pending row in one transaction of its own (or inside BeginTrans). A new row is
  // appended to the keys and the row that was current before AddNew stays current. Sets
  // LastModified. An edited row is first checked inside that transaction: kRowDeleted when it
  // is gone; kRowChanged when a field written no longer holds what was shown (every field with
  // setWholeRowCheck), or when a query's row no longer meets its condition. Either way nothing
  // is written, the row stays pending, and the set reads the row again once the edit ends.
  virtual void Update() = 0;
  virtual void CancelUpdate() = 0;  // drops the pending row
  // Removes the current row (or cancels a pending AddNew); the position is left where the row
  // was: MoveNext goes to the row that followed it, or to EOF. Checked as Update, on every
  // field: kRowDeleted or kRowChanged, and nothing is deleted.
  virtual void Delete() = 0;
  // Whether Update compares every field of an edited row with what was shown (a grid, whose
  // rows the user sees whole) or only the fields it writes (the default: another copy's change
  // to another field then survives the save).
  virtual void setWholeRowCheck(bool wholeRow) = 0;
  virtual EditMode editMode() const = 0;

  // A move drops a pending AddNew/Edit row that beforeMove's observers did not save. MoveNext
  // at EOF and MovePrevious at BOF stay where they are.
  virtual void MoveFirst() = 0;
  virtual void MoveNext() = 0;      // from the last row to EOF
  virtual void MovePrevious() = 0;  // from the first row to BOF
  virtual void MoveLast() = 0;
  virtual bool isEOF() const = 0;  // past the last row; also true on an empty set
  virtual bool isBOF() const = 0;  // before the first row; also true on an empty set

  // The first row in the set's order that matches becomes current (and afterMove is told);
  // with none, NoMatch() turns true and the current row stays.
  virtual void FindFirst(const Condition& condition) = 0;
  virtual bool NoMatch() const = 0;

  virtual long AbsolutePosition() const = 0;  // 0-based; -1 with no current row or during AddNew
  virtual void setAbsolutePosition(long position) = 0;  // makes that row current; afterMove
  virtual long RecordCount() const = 0;                 // exact at all times

  virtual std::optional<Bookmark> bookmark() const = 0;  // of the current row
  virtual void setBookmark(Bookmark b) = 0;              // makes that row current; afterMove
  virtual std::optional<Bookmark> LastModified() const = 0;

  // The values of the row at `position` without moving to it (for a grid's painting); the
  // fields are null for a row deleted meanwhile. Reads are cached, so repainting is cheap.
  virtual std::vector<Value> peekRow(long position) const = 0;

  virtual void addObserver(RecordsetObserver* observer) = 0;
  virtual void removeObserver(RecordsetObserver* observer) = 0;
};

}  // namespace engine
