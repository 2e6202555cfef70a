#include "fanout_test_support.h"

namespace kestrune::testing {

std::vector<uint8_t> HeaderBytes(uint32_t source, uint32_t type, uint16_t plane, uint16_t device, uint32_t length) {
  std::vector<uint8_t> bytes = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0};
  const auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  u32(source);
  u32(type);
  u16(plane);
  u16(device);
  u32(length);
  return bytes;
}

namespace {

// A picture of a screen: one string per row, one character per cell; '~' is an empty cell (0). Cells listed in
// `wide` hold a two-byte character instead (first byte + 256 * second byte).
struct WideCell {
  int row;
  int column;
  uint16_t value;
};

std::vector<uint8_t> CellsFromPicture(const std::vector<std::string>& rows, const std::vector<WideCell>& wide,
                                      const std::vector<std::string>& attributes) {
  std::vector<uint8_t> bytes(480, 0);
  for (size_t row = 0; row < rows.size(); ++row) {
    EXPECT_EQ(rows[row].size(), 24u) << "row " << row;
    for (size_t column = 0; column < rows[row].size() && column < 24; ++column) {
      const char c = rows[row][column];
      const size_t at = 2 * (row * 24 + column);
      bytes[at] = c == '~' ? 0 : static_cast<uint8_t>(c);
      if (row < attributes.size() && column < attributes[row].size() && attributes[row][column] == '^') {
        bytes[at + 1] = 1;
      }
    }
  }
  for (const WideCell& cell : wide) {
    const size_t at = 2 * (static_cast<size_t>(cell.row) * 24 + static_cast<size_t>(cell.column));
    bytes[at] = static_cast<uint8_t>(cell.value);
    bytes[at + 1] = static_cast<uint8_t>(cell.value >> 8);
  }
  return bytes;
}

}  // namespace

// The WAYPT page in its first form: number and ident on row 2 (ident right-aligned ending in column 22), class
// right-aligned on row 3, DTOT right-aligned on row 4 with the time at column 10, latitude on row 6, wind on row
// 7, longitude and coordinate format on row 8, scratchpad brackets and cursor on row 9. Spaces inside a value
// leave their cells empty; the plus-minus and degree signs are two-byte cells.
std::vector<uint8_t> ExpectedCduWayptScreen() {
  return CellsFromPicture(
      {
          "~WAYPT~~~~~~~~~~~~~~~~~~",
          "~~~~~~~~~~~~~~FROM~3~~~~",
          "~4~~~~~~~~~~~~~~LOCHINI~",
          "~~~~~~~~~~~~~~~~~~~~MSN~",
          "~EL~52FT~~00:00:00~~DTOT",
          "~~~~~~~~~~~~~~~~~~~~~~~~",
          "~N~44~53.987'~~~~~~~~~~~",
          "~~~~~~~~~~~~WND247~~12~~",
          "~E~037~19.048'~~~~~~~L/L",
          "[_~~~~~~~~~~~~~~]~~~~~~~",
      },
      {{2, 0, 0xB1C2}, {6, 5, 0xB0C2}, {7, 18, 0xB0C2}, {8, 6, 0xB0C2}}, {});
}

// The COM 1 page: the scratchpad between two inverse asterisks on row 2.
std::vector<uint8_t> ExpectedDedCom1Screen() {
  return CellsFromPicture(
      {
          "~~~~~UHF~~~~~BOTH~~~~~~~",
          "~~305.00~~~~~~~~~~~~~~~~",
          "~~~~~~~~~~~~~*251.00*~~~",
          "~~PRE~~ 1~~~~~~~~TOD~~~~",
          "~~~~~305.00~~~~~~~NB~~~~",
      },
      {}, {"", "", "             ^      ^   ", "", ""});
}

std::string ExpectedUfcListText() {
  return "UFC_MainDummy,NULL,UFC_mask,NULL,UFC_OptionDisplay1,T/R,UFC_OptionCueing1,:,UFC_OptionDisplay2,RCV,"
         "UFC_OptionDisplay3,A/A,UFC_OptionDisplay4,X,UFC_OptionCueing4,:,UFC_OptionDisplay5,Y,"
         "UFC_ScratchPadString1Display, X,UFC_ScratchPadNumberDisplay,109,UFC_Comm1Display, 1,UFC_Comm2Display, 2";
}

}  // namespace kestrune::testing

namespace kestrune::testing {

std::string DescribeScreen(const std::vector<uint8_t>& screen) {
  std::string text;
  for (size_t at = 0; at + 1 < screen.size(); at += 2) {
    if (at % 48 == 0) text += "\n|";
    const uint16_t cell = static_cast<uint16_t>(screen[at] | (screen[at + 1] << 8));
    if (cell == 0) {
      text += '~';
    } else if (cell < 0x80) {
      text += static_cast<char>(cell);
    } else {
      text += '{';
      AppendInt(text, cell);
      text += '}';
    }
  }
  return text;
}

}  // namespace kestrune::testing
