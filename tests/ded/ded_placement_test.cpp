// PlaceDedText: one byte per cell, whole values only, and the layout rules that decide which item wins a cell.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ded/ded_renderer.h"
#include "ded_test_support.h"

namespace kestrune {
namespace {

using test::Describe;
using test::ParseItems;
using test::PictureOf;
using test::ScreenPicture;

constexpr uint8_t kUntouched = 0xEE;

struct PlacementCase {
  const char* what;
  int row;
  int column;
  const char* value;  // null: the item has no value
  uint8_t attribute;
  bool placed;
};

TEST(DedPlacement, WholeValuesOneBytePerCell) {
  const std::string twelveDegrees = [] {
    std::string s;
    for (int i = 0; i < 12; ++i) s += "\xC2\xB0";
    return s;
  }();
  const PlacementCase cases[] = {
      {"24 bytes at column 0 fill the row", 2, 0, "ABCDEFGHIJKLMNOPQRSTUVWX", 0, true},
      {"25 bytes at column 0 write nothing", 2, 0, "ABCDEFGHIJKLMNOPQRSTUVWXY", 0, false},
      {"4 bytes at column 20", 0, 20, "1234", 1, true},
      {"5 bytes at column 20 write nothing", 0, 20, "12345", 1, false},
      {"1 byte at column 23", 4, 23, "^", 0, true},
      {"2 bytes at column 23 write nothing", 4, 23, "^^", 0, false},
      {"row -1", -1, 0, "A", 0, false},
      {"row 5", 5, 0, "A", 0, false},
      {"column -1", 0, -1, "A", 0, false},
      {"column 24", 0, 24, "", 0, false},
      {"no value", 1, 0, nullptr, 0, false},
      {"empty value at column 23", 1, 23, "", 0, true},
      {"line feed takes its own cell", 3, 2, "A\nB", 0, true},
      {"spaces overwrite", 3, 0, "A   B", 1, true},
      {"two-byte character takes two cells", 1, 5, "12\xC2\xB0", 0, true},
      {"24 bytes of two-byte characters at column 0", 0, 0, twelveDegrees.c_str(), 0, true},
      {"24 bytes of two-byte characters at column 1 write nothing", 0, 1, twelveDegrees.c_str(), 0, false},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    IndicationNode item;
    item.name = "Scratchpad";
    if (c.value != nullptr) item.value = NewIndicationValue(c.value);

    DedScreen screen;
    screen.fill(kUntouched);
    PlaceDedText(c.row, c.column, &item, screen, c.attribute);

    DedScreen expected;
    expected.fill(kUntouched);
    if (c.placed) {
      const std::string value = c.value;
      for (size_t k = 0; k < value.size(); ++k) {
        const size_t cell = static_cast<size_t>(c.row * kDedColumns + c.column) + k;
        expected[2 * cell] = static_cast<uint8_t>(value[k]);
        expected[2 * cell + 1] = c.attribute;
      }
    }
    EXPECT_EQ(screen, expected);
  }
  DedScreen screen{};
  PlaceDedText(0, 0, nullptr, screen, 0);
  EXPECT_EQ(screen, DedScreen{});
}

ScreenPicture Render(const std::vector<test::ExportItem>& items) {
  IndicationList list = ParseItems(items);
  std::array<uint8_t, kDedScreenAreaBytes> area{};
  EXPECT_EQ(RenderDedScreen(PacketHeader{}, list.get(), area.data()), 1);
  return PictureOf(area.data());
}

// Items are placed in list order, so where two values cover the same cells the later item's bytes win; an item
// whose name repeats gets a numeric prefix from the parser and is placed nowhere.
TEST(DedLayout, LaterItemWinsSharedCellsAndRepeatedNamesAreNotPlaced) {
  struct Case {
    const char* what;
    std::vector<test::ExportItem> items;
    const char* row2;
    const char* attributes2;
  };
  const Case cases[] = {
      {"plain after inverse",
       {{"COM 1 Mode", "UHF"}, {"Scratchpad_inv", "ABCDEF"}, {"Scratchpad", "12"}},
       "~~~~~~~~~~~~~~12CDEF~~~~",
       "                ^^^^    "},
      {"inverse after plain",
       {{"COM 1 Mode", "UHF"}, {"Scratchpad", "ABCDEF"}, {"Scratchpad_inv", "12"}},
       "~~~~~~~~~~~~~~12CDEF~~~~",
       "              ^^        "},
      {"repeated name",
       {{"COM 1 Mode", "UHF"}, {"Scratchpad", "AB"}, {"Scratchpad", "XYZ"}},
       "~~~~~~~~~~~~~~AB~~~~~~~~",
       "                        "},
      {"too long a value is dropped, the rest still drawn",
       {{"COM 1 Mode", "UHF"}, {"Scratchpad", "ABCDEFGHIJK"}, {"Asterisks on Scratchpad_rhs", "*"}},
       "~~~~~~~~~~~~~~~~~~~~*~~~",
       "                    ^   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenPicture picture = Render(c.items);
    EXPECT_EQ(picture.rows[0], "~~~~~UHF~~~~~~~~~~~~~~~~");
    EXPECT_EQ(picture.rows[2], c.row2) << Describe(picture);
    EXPECT_EQ(picture.attributes[2], c.attributes2) << Describe(picture);
  }
}

TEST(DedLayout, SharedPositionsOnInsAndTilsPages) {
  // "INS_THDG_value" and "INS_THDG_Scratchpad" share row 4, column 7.
  ScreenPicture ins = Render({{"INS_SelectedSteerpoint", "  1"},
                              {"INS_STPT_IncDecSymbol", "^"},
                              {"INS_lbl", "INS"},
                              {"INS_THDG_value", "287.2"},
                              {"INS_THDG_Scratchpad", "12"}});
  EXPECT_EQ(ins.rows[4], "~~~~~~~127.2~~~~~~~~~~~~") << Describe(ins);
  // "TCN Mode" and "TCN BIG OFF Label" share row 0, column 5.
  ScreenPicture tils = Render({{"TILS Scratchpad_placeholder", "X"}, {"TCN Mode", "REC"}, {"TCN BIG OFF Label", "OFF"}});
  EXPECT_EQ(tils.rows[0], "~~~~~OFF~~~~~~~~~~~~~~~~") << Describe(tils);
}

}  // namespace
}  // namespace kestrune
