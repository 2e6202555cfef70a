#pragma once
// The ICP panel's LCD: 5 lines of 24 character codes. The table maps a byte of DED text to the code the panel's
// character set shows for it, and the two line converters turn one DED row (DCS World's display buffer or Falcon
// BMS's DED copy) into the 24 codes of one panel line.
#include <array>
#include <cstdint>
#include <span>

#include "ded/ded_screen.h"
#include "icp/bms_ded_buffer.h"

namespace kestrune {

inline constexpr int kLcdColumns = 24;
using LcdLine = std::array<uint8_t, kLcdColumns>;

// One LCD code per byte value: every byte passes unchanged, except 0-31, 96, 126-159 and 224-255, which show as a
// space. Built once by BuildLcdCharTable; the converters call it first.
using LcdCharTableType = std::array<uint8_t, 256>;
const LcdCharTableType& LcdCharTable();
void BuildLcdCharTable();

// The 24 codes of one DED row. Inverse space, digits and punctuation become c + 128, inverse capitals the
// lower-case codes; the DED's 'a' and 'o' (up/down arrows) become '@' and '^', or 192 and 222 when inverse.
void DcsDedLineToLcd(const DedLine& line, LcdLine& out);
// The same for a Falcon BMS row, where the double quote stands for the up arrow and a flag of 2 marks inverse.
void BmsDedLineToLcd(const BmsDedRow& row, LcdLine& out);

// Row `row` (0 to 4) of the display buffer, copied out under the display lock, so it comes from one whole render.
// An out-of-range row gives blank codes.
void DcsDedLineToLcd(std::span<const uint8_t> displayBuffer, int row, LcdLine& out);
// Row `row` of the Falcon BMS DED copy, taken from one whole copy.
void BmsDedLineToLcd(const BmsDedBuffer& buffer, int row, LcdLine& out);

}  // namespace kestrune
