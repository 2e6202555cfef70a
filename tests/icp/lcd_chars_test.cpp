// The LCD character table, both line converters, and the tear-free copy of a row during renders.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "icp/lcd_chars.h"
#include "indication/display_lock.h"

namespace kestrune {
namespace {

TEST(LcdCharTable, PassesPrintableCodesAndBlanksTheRest) {
  const LcdCharTableType& table = LcdCharTable();
  for (int i = 0; i < 256; ++i) {
    const bool passes = (i >= 32 && i <= 95) || (i >= 97 && i <= 125) || (i >= 160 && i <= 223);
    EXPECT_EQ(table[static_cast<size_t>(i)], passes ? i : 32) << "byte " << i;
  }
}

struct CellCase {
  uint8_t character;
  bool inverse;
  uint8_t lcd;
};

// The converters' examples: capitals, digits, space, lower case, the arrows and bytes outside the set.
constexpr CellCase kDcsCells[] = {
    {'A', false, 65},  {'A', true, 97},   {'5', false, 53},  {'5', true, 181}, {' ', false, 32},
    {' ', true, 160},  {'b', false, 98},  {'b', true, 98},   {'~', false, 32}, {200, false, 200},
    {240, false, 32},  {'P', true, 112},  {'*', true, 170},  {'a', true, 192}, {'a', false, 64},
    {'o', false, 94},  {'o', true, 222},  {0, false, 32},    {0, true, 32},    {'@', true, 192},
    {'Z', true, 122},  {'"', false, 34},  {'"', true, 162},  {96, false, 32},
};

TEST(DcsDedLineToLcd, ConvertsEveryCellByItsAttribute) {
  for (const CellCase& c : kDcsCells) {
    DedLine line{};
    line[7] = {c.character, static_cast<uint8_t>(c.inverse ? kDedInverse : kDedNormal)};
    LcdLine out{};
    DcsDedLineToLcd(line, out);
    EXPECT_EQ(out[7], c.lcd) << "character " << int{c.character} << " inverse " << c.inverse;
    EXPECT_EQ(out[0], 32);
  }
}

TEST(DcsDedLineToLcd, ReadsTheRowOutOfTheDisplayBuffer) {
  std::array<uint8_t, kDedScreenAreaBytes> buffer{};
  const std::string row3 = "UHF  242.00 a";
  for (size_t i = 0; i < row3.size(); ++i) buffer[2 * (3 * 24 + i)] = static_cast<uint8_t>(row3[i]);
  buffer[2 * (3 * 24 + 0) + 1] = kDedInverse;  // inverse 'U'
  LcdLine out{};
  DcsDedLineToLcd(buffer, 3, out);
  EXPECT_EQ(std::string(out.begin(), out.end()), "uHF  242.00 @           ");
  DcsDedLineToLcd(buffer, 5, out);
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string(24, ' '));
}

TEST(BmsDedLineToLcd, UsesTheDoubleQuoteAsUpArrowAndFlagTwoAsInverse) {
  struct BmsCase {
    char character;
    uint8_t flag;
    uint8_t lcd;
  };
  const BmsCase cases[] = {{'"', 0, 64}, {'"', 2, 192}, {'a', 0, 97}, {'a', 2, 97}, {'o', 2, 222},
                           {'A', 2, 97}, {'A', 1, 65},  {'5', 2, 181}, {' ', 2, 160}, {'\0', 0, 32}};
  for (const BmsCase& c : cases) {
    BmsDedRow row{};
    row.characters[2] = c.character;
    row.inverse[2] = c.flag;
    LcdLine out{};
    BmsDedLineToLcd(row, out);
    EXPECT_EQ(out[2], c.lcd) << "character " << int{c.character} << " flag " << int{c.flag};
  }
  // Only the first 24 of the 26 characters reach the panel.
  BmsDedBuffer buffer;
  BmsDedLines lines{};
  for (int i = 0; i < kBmsDedColumns; ++i) lines.rows[4].characters[static_cast<size_t>(i)] = 'X';
  buffer.Store(lines);
  LcdLine out{};
  BmsDedLineToLcd(buffer, 4, out);
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string(24, 'X'));
}

// A renderer writes whole screens of one letter, cell by cell under the display lock, while the panel reads rows:
// every row the panel gets holds one letter only.
TEST(DcsDedLineToLcd, NeverMixesTwoRenders) {
  std::array<uint8_t, kDedScreenAreaBytes> buffer{};
  std::atomic<bool> stop{false};
  std::thread renderer([&] {
    for (uint8_t letter = 'A'; !stop.load(); letter = letter == 'Z' ? 'A' : letter + 1) {
      DisplayLockGuard lock;
      for (size_t i = 0; i < kDedScreenBytes; i += 2) {
        buffer[i] = letter;
      }
    }
  });
  int mixed = 0;
  for (int n = 0; n < 20000; ++n) {
    LcdLine out{};
    DcsDedLineToLcd(buffer, n % kDedRows, out);
    for (uint8_t code : out) mixed += code != out[0];
  }
  stop = true;
  renderer.join();
  EXPECT_EQ(mixed, 0);
}

TEST(BmsDedLineToLcd, NeverMixesTwoCopies) {
  BmsDedBuffer buffer;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    BmsDedLines lines{};
    for (char letter = 'A'; !stop.load(); letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1)) {
      for (BmsDedRow& row : lines.rows) row.characters.fill(letter);
      buffer.Store(lines);
    }
  });
  int mixed = 0;
  for (int n = 0; n < 20000; ++n) {
    LcdLine out{};
    BmsDedLineToLcd(buffer, n % kBmsDedLines, out);
    for (uint8_t code : out) mixed += code != out[0];
  }
  stop = true;
  reader.join();
  EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace kestrune
