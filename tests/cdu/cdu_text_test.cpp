// Measuring and placing values: CountValueChars, PlaceCduText, FindDecimalPoint and the screen's byte form.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "cdu/cdu_fixture.h"
#include "cdu/cdu_text.h"

namespace kestrune {
namespace {

using testing_cdu::CduScreenFromGrid;
using testing_cdu::CduScreensEqual;

IndicationNode Item(std::optional<std::string> value) {
  IndicationNode node;
  node.name = "X";
  if (value) node.value = NewIndicationValue(*value);
  return node;
}

TEST(CountValueChars, CountsTwoByteCharactersOnce) {
  struct Case {
    std::optional<std::string> value;
    int chars;
  } cases[] = {
      {std::nullopt, 0},
      {"", 0},
      {"ABC", 3},
      {"3.0\xC2\xB0", 4},
      {"\xC2\xB0\xC2\xB0X", 3},
      {"AB\xC2", 3},  // a lead byte at the end counts as one
      {"A\nB", 3},
  };
  for (const Case& c : cases) {
    IndicationNode node = Item(c.value);
    EXPECT_EQ(CountValueChars(&node), c.chars) << (c.value ? *c.value : "(none)");
  }
  EXPECT_EQ(CountValueChars(nullptr), 0);
}

TEST(PlaceCduText, FitsWholeOrNotAtAll) {
  CduScreen screen;
  IndicationNode full = Item(std::string(24, 'A'));
  IndicationNode tooLong = Item(std::string(25, 'B'));
  IndicationNode none = Item(std::nullopt);
  PlaceCduText(0, 0, &full, screen);
  PlaceCduText(1, 0, &tooLong, screen);
  PlaceCduText(2, 0, &none, screen);
  IndicationNode x = Item("X");
  for (auto [row, column] : {std::pair{-1, 0}, {10, 0}, {3, -1}, {3, 24}}) PlaceCduText(row, column, &x, screen);
  PlaceCduText(9, 23, &x, screen);
  EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({"AAAAAAAAAAAAAAAAAAAAAAAA", "", "", "", "", "", "", "", "",
                                                 "                       X"}),
                              screen));
}

TEST(PlaceCduText, SpacesLeaveEarlierCellsAndLeadBytesPairUp) {
  CduScreen screen;
  IndicationNode first = Item("ABCDEF");
  IndicationNode second = Item("x  y");
  PlaceCduText(4, 2, &first, screen);
  PlaceCduText(4, 2, &second, screen);
  EXPECT_EQ(screen.cells[4][2], 'x');
  EXPECT_EQ(screen.cells[4][3], 'B');
  EXPECT_EQ(screen.cells[4][4], 'C');
  EXPECT_EQ(screen.cells[4][5], 'y');

  // Two-byte characters: first byte low, second high; a lead byte at the end pairs with 0. Control bytes stay.
  IndicationNode wide = Item("\xC2\xB0" "A\n\xE2");
  PlaceCduText(5, 20, &wide, screen);
  EXPECT_EQ(screen.cells[5][20], 0xB0C2);
  EXPECT_EQ(screen.cells[5][21], 'A');
  EXPECT_EQ(screen.cells[5][22], '\n');
  EXPECT_EQ(screen.cells[5][23], 0x00E2);

  // The fit test counts cells, not bytes: 4 cells (5 bytes) fit at column 20.
  CduScreen other;
  IndicationNode fourCells = Item("3.0\xC2\xB0");
  PlaceCduText(0, 20, &fourCells, other);
  EXPECT_EQ(other.cells[0][23], 0xB0C2);
}

TEST(FindDecimalPoint, FirstPointWithinLength) {
  struct Case {
    const char* text;
    int length;
    int point;
  } cases[] = {
      {"12.34", 5, 2}, {"1234", 4, 0}, {".5", 2, 0}, {"", 0, 0}, {"12.3", 2, 0}, {"1.2.3", 5, 1},
      {"12.3", -1, 0}, {nullptr, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindDecimalPoint(c.text, c.length), c.point) << (c.text ? c.text : "null");
}

TEST(EncodeCduScreen, CellsAreLittleEndianRowMajor) {
  CduScreen screen;
  screen.cells[0][0] = 'A';
  screen.cells[0][1] = 0xB0C2;
  screen.cells[9][23] = 0x1234;
  std::array<uint8_t, kCduScreenBytes> bytes{};
  EncodeCduScreen(screen, bytes);
  EXPECT_EQ(bytes[0], 'A');
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 0xC2);
  EXPECT_EQ(bytes[3], 0xB0);
  EXPECT_EQ(bytes[478], 0x34);
  EXPECT_EQ(bytes[479], 0x12);
}

}  // namespace
}  // namespace kestrune
