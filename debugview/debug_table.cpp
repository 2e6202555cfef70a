#include "debugview/debug_table.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_text.h"
#include "base/number_format.h"

namespace kestrune::debugview {

const std::string& DebugRow::Column(int column) const {
  switch (column) {
    case 0: return no;
    case 1: return name;
    case 2: return value;
    case 3: return valueHex;
    case 4: return valueCount;
    default: return separator;
  }
}

void DebugSnapshot::SetRaw(const uint8_t* bytes, int32_t length) {
  raw.clear();
  if (bytes != nullptr && length > 0) raw.assign(bytes, bytes + length);
}

std::string FormatHexValue(std::string_view bytes) {
  if (bytes.empty()) return {};
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  text.reserve(2 + 2 * bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

std::string FormatLineEndMask(uint16_t mask) {
  std::string text(16, '0');
  for (int bit = 0; bit < 16; ++bit) {
    if ((mask >> bit) & 1) text[bit] = '1';
  }
  return text;
}

std::string FormatIndentedName(const DebugElement* previous, std::string& indentation) {
  if (previous != nullptr) {
    const int64_t delta = previous->depthDelta;
    if (delta > 0) {
      indentation.append(static_cast<size_t>(4 * delta), ' ');
    } else if (delta < 0) {
      const uint64_t cut = 4 * static_cast<uint64_t>(-delta);
      if (indentation.size() > cut) indentation.resize(indentation.size() - cut);
    }
  }
  return indentation;
}

std::string FormatRowNumber(int number) {
  std::string digits = FormatInt(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

std::optional<ByteRange> FindNameInBytes(std::span<const uint8_t> bytes, std::string_view rowName) {
  std::string_view name = TrimAsciiBlanks(rowName);
  int occurrence = 1;
  if (name.size() >= 2 && name[1] == '.' && name[0] >= '2' && name[0] <= '4') {
    occurrence = name[0] - '0';
    name.remove_prefix(2);
  }
  const size_t length = name.size();
  if (length == 0 || length >= bytes.size()) return std::nullopt;
  // p + length < size, written so that it cannot wrap: a match always has its terminating zero byte inside.
  const size_t end = bytes.size() - length;
  size_t p = 0;
  while (p < end) {
    const bool match = std::memcmp(bytes.data() + p, name.data(), length) == 0 && bytes[p + length] == 0;
    if (!match) {
      ++p;
      continue;
    }
    const bool whole = p == 0 || bytes[p - 1] == 0;
    if (whole) {
      if (occurrence == 1) {
        return ByteRange{static_cast<uint32_t>(p), static_cast<uint32_t>(p + length - 1)};
      }
      --occurrence;
    }
    p += length + 1;
  }
  return std::nullopt;
}

DebugTable::DebugTable() : current_{std::vector<DebugRow>(kMaxDebugRows), {}} {}

void DebugTable::RemoveAllRows() {
  rowsInUse_ = 0;
  listCount_ = 0;
}

void DebugTable::StartRecording() {
  recording_ = true;
  history_.clear();
}

void DebugTable::FillRow(size_t index, const DebugElement& element, const std::string& indentation,
                         int32_t changeTime) {
  DebugRow& row = current_.rows[index];
  row.no = FormatRowNumber(static_cast<int>(index) + 1);
  row.name = indentation + element.name;
  row.value = element.value;
  row.valueHex = FormatHexValue(element.value);
  row.valueCount = element.hasValue ? FormatInt(element.lineCount) : "0";
  row.separator = element.hasValue && element.lineCount > 1 ? FormatLineEndMask(element.lineEndMask) : std::string();
  row.changeTime = changeTime;
}

DebugUpdateResult DebugTable::Update(const DebugExport& update, int32_t now) {
  DebugUpdateResult result;
  const int oldListCount = listCount_;
  if (update.elements.empty()) {
    RemoveAllRows();
    result.itemCountChanged = oldListCount != 0;
    return result;
  }
  if (update.device != lastDevice_ || update.plane != lastPlane_) {
    RemoveAllRows();
    lastDevice_ = update.device;
    lastPlane_ = update.plane;
  }
  const size_t count = std::min(update.elements.size(), kMaxDebugRows);
  const bool inPlace = rowsInUse_ > 0 && EqualsIgnoreAsciiCase(current_.rows[0].name, update.elements[0].name);

  std::string indentation;
  const DebugElement* previous = nullptr;
  int changed = 0;
  if (inPlace) {
    const int oldRowsInUse = rowsInUse_;
    rowsInUse_ = 0;
    for (size_t k = 0; k < count; ++k) {
      const DebugElement& element = update.elements[k];
      FormatIndentedName(previous, indentation);
      previous = &element;
      DebugRow& row = current_.rows[k];
      if (rowsInUse_ < oldRowsInUse) {
        const bool nameDiffers = TrimAsciiBlanks(row.name) != element.name;
        const bool valueDiffers = row.value != element.value;
        if (nameDiffers || valueDiffers) {
          if (nameDiffers) row.name = indentation + element.name;
          row.value = element.value;
          row.valueHex = FormatHexValue(element.value);
          row.changeTime = now;
          ++changed;
        } else if (row.Marked() && static_cast<int64_t>(now) - row.changeTime > kMarkSeconds) {
          row.changeTime = 0;
        }
      } else {
        FillRow(k, element, indentation, now);
        ++changed;
      }
      ++rowsInUse_;
    }
    if (changed != 0) changed = rowsInUse_;
  } else {
    RemoveAllRows();
    for (size_t k = 0; k < count; ++k) {
      FormatIndentedName(previous, indentation);
      previous = &update.elements[k];
      FillRow(k, update.elements[k], indentation, 0);
      ++rowsInUse_;
    }
    changed = rowsInUse_;
  }
  listCount_ = rowsInUse_;
  result.itemCountChanged = listCount_ != oldListCount;
  result.changedCount = changed;
  current_.raw = update.raw;

  if (recording_ && changed != 0) {
    if (history_.size() >= kMaxSnapshots) {
      recording_ = false;
      result.recordingStopped = true;
    } else {
      DebugSnapshot snapshot;
      snapshot.rows.assign(current_.rows.begin(), current_.rows.begin() + changed);
      snapshot.raw = current_.raw;
      history_.push_back(std::move(snapshot));
      result.snapshotAdded = true;
    }
  }
  return result;
}

bool DebugTable::ShowSnapshot(size_t index, int32_t now) {
  if (index >= history_.size()) return false;
  const DebugSnapshot& snapshot = history_[index];
  for (size_t j = 0; j < snapshot.rows.size() && j < current_.rows.size(); ++j) {
    DebugRow& row = current_.rows[j];
    const DebugRow& shown = snapshot.rows[j];
    const bool differs = row.name != shown.name || row.value != shown.value;
    row = shown;
    row.no = FormatRowNumber(static_cast<int>(j) + 1);
    if (differs) row.changeTime = now;
  }
  current_.raw = snapshot.raw;
  listCount_ = static_cast<int>(snapshot.rows.size());
  return true;
}

}  // namespace kestrune::debugview
