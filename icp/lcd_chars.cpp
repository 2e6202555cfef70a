#include "icp/lcd_chars.h"

namespace kestrune {
namespace {

LcdCharTableType MakeTable() {
  LcdCharTableType table{};
  for (int i = 0; i < 256; ++i) {
    const bool blank = i <= 31 || i == 96 || (i >= 126 && i <= 159) || i >= 224;
    table[static_cast<size_t>(i)] = static_cast<uint8_t>(blank ? 32 : i);
  }
  return table;
}

// The LCD code of one DED character. `upArrow` is the byte that the source uses for the up arrow ('a' in DCS
// World's text, the double quote in Falcon BMS's); it is tested first, so it never falls to the punctuation rule.
uint8_t LcdCode(uint8_t c, bool inverse, uint8_t upArrow) {
  const LcdCharTableType& table = LcdCharTable();
  if (c == upArrow) return table[inverse ? 192 : 64];
  if (c == 'o') return table[inverse ? 222 : 94];
  if (c >= 32 && c <= 64) return table[inverse ? c + 128 : c];
  if (c >= 'A' && c <= 'Z') return table[inverse ? c + 32 : c];
  return table[c];
}

}  // namespace

const LcdCharTableType& LcdCharTable() {
  static const LcdCharTableType table = MakeTable();
  return table;
}

void BuildLcdCharTable() { (void)LcdCharTable(); }

void DcsDedLineToLcd(const DedLine& line, LcdLine& out) {
  BuildLcdCharTable();
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = LcdCode(line[i].character, line[i].attribute != kDedNormal, 'a');
  }
}

void BmsDedLineToLcd(const BmsDedRow& row, LcdLine& out) {
  BuildLcdCharTable();
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = LcdCode(static_cast<uint8_t>(row.characters[i]), row.inverse[i] == kBmsInverseFlag, '"');
  }
}

void DcsDedLineToLcd(std::span<const uint8_t> displayBuffer, int row, LcdLine& out) {
  DedLine line;
  CopyDedLine(displayBuffer, row, line);
  DcsDedLineToLcd(line, out);
}

void BmsDedLineToLcd(const BmsDedBuffer& buffer, int row, LcdLine& out) {
  BmsDedRow copy;
  buffer.CopyRow(row, copy);
  BmsDedLineToLcd(copy, out);
}

}  // namespace kestrune
