#include "ded/ded_screen.h"

#include <string_view>

#include "indication/display_lock.h"

namespace kestrune {

void PlaceDedText(int row, int column, const IndicationNode* item, DedScreen& screen, uint8_t attribute) {
  if (item == nullptr || !item->value) return;
  if (row < 0 || row >= kDedRows || column < 0 || column >= kDedColumns) return;
  // The DED shows one byte per cell, so the fit test counts bytes, not characters: a two-byte character takes
  // two cells here, and counting it as one would run the value past the row's end.
  std::string_view text = item->value->text;
  if (text.size() > static_cast<size_t>(kDedColumns - column)) return;

  size_t offset = 2 * (static_cast<size_t>(row) * kDedColumns + static_cast<size_t>(column));
  for (char c : text) {
    screen[offset] = static_cast<uint8_t>(c);
    screen[offset + 1] = attribute;
    offset += 2;
  }
}

bool CopyDedLine(std::span<const uint8_t> displayBuffer, int row, DedLine& line) {
  line = DedLine{};
  if (row < 0 || row >= kDedRows || displayBuffer.size() < kDedScreenBytes) return false;
  const size_t start = 2 * static_cast<size_t>(row) * kDedColumns;
  DisplayLockGuard lock;
  for (size_t i = 0; i < line.size(); ++i) {
    line[i].character = displayBuffer[start + 2 * i];
    line[i].attribute = displayBuffer[start + 2 * i + 1];
  }
  return true;
}

}  // namespace kestrune
