#include "cdu/cdu_text.h"

#include <algorithm>

namespace kestrune {
namespace {

constexpr unsigned char kLeadByte = 0x80;

// Calls cell(k, value) for every cell the text fills and returns the number of cells. Bytes are read as unsigned
// and never past `bytes`: a lead byte that ends the text pairs with 0.
template <typename CellFn>
int WalkCells(std::string_view text, int bytes, CellFn cell) {
  int k = 0;
  for (int i = 0; i < bytes; ++k) {
    auto first = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    if (first >= kLeadByte) {
      unsigned char second = i + 1 < bytes ? static_cast<unsigned char>(text[static_cast<size_t>(i) + 1]) : 0;
      cell(k, static_cast<uint16_t>(first + 256 * second));
      i += 2;
    } else {
      cell(k, first);
      i += 1;
    }
  }
  return k;
}

}  // namespace

void EncodeCduScreen(const CduScreen& screen, std::span<uint8_t, kCduScreenBytes> out) {
  size_t at = 0;
  for (const auto& row : screen.cells) {
    for (uint16_t cell : row) {
      out[at++] = static_cast<uint8_t>(cell & 0xFF);
      out[at++] = static_cast<uint8_t>(cell >> 8);
    }
  }
}

int CountValueChars(const IndicationNode* item) {
  if (item == nullptr || !item->value) return 0;
  return WalkCells(item->value->text, CduValueBytes(item), [](int, uint16_t) {});
}

void PlaceCduText(int row, int column, const IndicationNode* item, CduScreen& screen) {
  if (item == nullptr || !item->value) return;
  if (row < 0 || row >= kCduRows) return;
  if (column < 0 || column >= kCduColumns) return;
  const int bytes = CduValueBytes(item);
  // A value has no more cells than bytes, so one that fits by its bytes needs no count first.
  if (bytes > kCduColumns - column && CountValueChars(item) > kCduColumns - column) return;
  auto& cells = screen.cells[static_cast<size_t>(row)];
  WalkCells(item->value->text, bytes, [&](int k, uint16_t value) {
    if (value != ' ') cells[static_cast<size_t>(column + k)] = value;
  });
}

int FindDecimalPoint(const char* text, int length) {
  if (text == nullptr || length <= 0 || text[0] == '\0') return 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] == '.') return i;
  }
  return 0;
}

}  // namespace kestrune
