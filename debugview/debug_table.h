#pragma once
// The debug view's model: the element list's row table of 1,000 rows, the change marks, the recorded snapshots and
// the texts of each row. The dialog draws it and feeds it; only the user-interface thread touches it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "debugview/debug_export.h"

namespace kestrune::debugview {

inline constexpr size_t kMaxSnapshots = 50;
// A marked row stays marked through unchanged updates until the clock has passed its change time by more than this.
inline constexpr int32_t kMarkSeconds = 2;

// One row of the element list. changeTime is the second at which the row was last marked changed, 0 = not marked.
struct DebugRow {
  std::string no;
  std::string name;
  std::string value;
  std::string valueHex;
  std::string valueCount;
  std::string separator;
  int32_t changeTime = 0;

  bool Marked() const { return changeTime > 0; }
  // The text of a column: 0 No., 1 Name, 2 Value, 3 Value (Hexa), 4 Value Count, 5 Separator.
  const std::string& Column(int column) const;
};

inline constexpr int kDebugColumnCount = 6;

// One recorded state of the list: rows and a copy of the export's bytes.
struct DebugSnapshot {
  std::vector<DebugRow> rows;
  std::vector<uint8_t> raw;

  // Replaces the bytes with a copy; null bytes or a length of 0 or less leave none.
  void SetRaw(const uint8_t* bytes, int32_t length);
};

// "0x" and two upper-case hexadecimal digits per byte; empty for no bytes.
std::string FormatHexValue(std::string_view bytes);
// 16 characters, "1" where bit i of the mask is set, bit 0 first.
std::string FormatLineEndMask(uint16_t mask);
// The indentation for the element after `previous` (null for the first): a positive depth delta d appends 4 * d
// blanks; a negative one removes 4 * |d| characters only when the indentation is longer than that. Returns a copy.
std::string FormatIndentedName(const DebugElement* previous, std::string& indentation);
// "%04d".
std::string FormatRowNumber(int number);

// Where the n-th whole occurrence of a row's name lies in an export's bytes. The row's name is trimmed; a name
// that begins with "2.", "3." or "4." asks for that occurrence. A whole occurrence is the name followed by a zero
// byte and preceded by a zero byte or the start. Null when there is none (or the name is empty).
struct ByteRange {
  uint32_t first = 0;
  uint32_t last = 0;
};
std::optional<ByteRange> FindNameInBytes(std::span<const uint8_t> bytes, std::string_view rowName);

// What an update changed, for the window to follow.
struct DebugUpdateResult {
  bool itemCountChanged = false;  // the list's item count must be set to ListCount()
  int changedCount = 0;           // 0 when no row changed
  bool snapshotAdded = false;     // the history list gets an item, HistoryCount()
  bool recordingStopped = false;  // the record button shows "Record" again
};

class DebugTable {
 public:
  DebugTable();

  // Brings the rows up to date with one export; now is the current second.
  DebugUpdateResult Update(const DebugExport& update, int32_t now);
  // Shows recorded snapshot `index` again, marking with now the rows whose name or value differ from those shown.
  // False when there is no such snapshot.
  bool ShowSnapshot(size_t index, int32_t now);
  // The list shows nothing; the table keeps its texts.
  void RemoveAllRows();

  void StartRecording();  // clears the history
  void StopRecording() { recording_ = false; }
  void ClearHistory() { history_.clear(); }
  bool Recording() const { return recording_; }

  const DebugRow& Row(size_t index) const { return current_.rows[index]; }
  // Rows that the last update filled; what the exports and the menu work on.
  int RowsInUse() const { return rowsInUse_; }
  // The number of items the element list shows: rows in use after an update, a snapshot's rows after one is shown.
  int ListCount() const { return listCount_; }
  const std::vector<uint8_t>& Raw() const { return current_.raw; }
  const std::vector<DebugSnapshot>& History() const { return history_; }

 private:
  void FillRow(size_t index, const DebugElement& element, const std::string& indentation, int32_t changeTime);

  DebugSnapshot current_;
  int rowsInUse_ = 0;
  int listCount_ = 0;
  std::vector<DebugSnapshot> history_;
  bool recording_ = false;
  // The device and plane of the last export; a change of either starts the list afresh.
  int lastDevice_ = -1;
  int lastPlane_ = -1;
};

}  // namespace kestrune::debugview
