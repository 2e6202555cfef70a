#pragma once
// The F-16C DED as a character screen: 5 rows of 24 cells, each cell a character byte and an attribute byte.
//
// Byte layout (the same bytes that clients receive): cell (row, column) is the little-endian u16 at byte
// 2 * (row * 24 + column); its low byte is the character, its high byte the attribute (0 normal, 1 inverse).
// A cell of 0 is empty. The screen fills the first 240 bytes of a 480-byte screen area; the renderer never
// touches the other 240.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "indication/indication.h"

namespace kestrune {

inline constexpr int kDedRows = 5;
inline constexpr int kDedColumns = 24;
inline constexpr size_t kDedScreenBytes = 2 * kDedRows * kDedColumns;  // 240
inline constexpr size_t kDedScreenAreaBytes = 480;                     // what a client packet carries

inline constexpr uint8_t kDedNormal = 0;
inline constexpr uint8_t kDedInverse = 1;

using DedScreen = std::array<uint8_t, kDedScreenBytes>;

// Writes the item's value into the screen from (row, column) on, one cell per byte (spaces, line feeds and bytes
// of 0x80 or more included), each cell with `attribute`. Writes nothing when the item or its value is missing, the
// row or column lies outside the screen, or the value does not fit in the rest of the row: a value is dropped
// whole, never cut.
void PlaceDedText(int row, int column, const IndicationNode* item, DedScreen& screen, uint8_t attribute);

struct DedCell {
  uint8_t character = 0;
  uint8_t attribute = 0;
};
using DedLine = std::array<DedCell, kDedColumns>;

// Copies row `row` (0 to 4) of the DED screen at the start of `displayBuffer` into `line`, under the display lock,
// so the line always comes from one whole render. False, with `line` all empty, when the row is out of range or the
// buffer is shorter than a DED screen.
bool CopyDedLine(std::span<const uint8_t> displayBuffer, int row, DedLine& line);

}  // namespace kestrune
