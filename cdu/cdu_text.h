#pragma once
// Measuring and placing one exported value in the CDU screen.
#include <algorithm>
#include <cstdint>

#include "cdu/cdu_screen.h"
#include "indication/indication.h"

namespace kestrune {

// Byte length of the item's value text; 0 when the item or its value is absent. Never more than the text holds.
// Inline: the layout engine asks for it several times per item.
inline int CduValueBytes(const IndicationNode* item) {
  if (item == nullptr || !item->value) return 0;
  const size_t bytes = std::min<size_t>(item->value->length, item->value->text.size());
  return static_cast<int>(std::min<size_t>(bytes, static_cast<size_t>(INT32_MAX)));
}

// Number of cells the item's value fills: one per byte, except that a byte of 0x80 or more takes the byte after
// it into the same cell (a lead byte that is the last byte counts as one). 0 when the item or its value is absent.
int CountValueChars(const IndicationNode* item);

// Writes the item's value into the screen from (row, column) on. Nothing is written when the item has no value,
// the row or column is off the screen, or the value does not fit in the row (it is dropped whole, never clipped).
// A space leaves its cell as it was; a byte of 0x80 or more and the byte after it (0 past the end) make one cell;
// any other byte, control bytes included, is stored as it is.
void PlaceCduText(int row, int column, const IndicationNode* item, CduScreen& screen);

// Index of the first "." among the first `length` bytes of `text`; 0 when there is none, when the text is absent
// or starts with NUL, or when length is 0 or less.
int FindDecimalPoint(const char* text, int length);

}  // namespace kestrune
