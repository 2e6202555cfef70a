#pragma once
// Builds DED exports in the simulator's list_indication text, runs them through the real parser, and draws
// screens as text for comparisons that read well in a failure message.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ded/ded_screen.h"
#include "indication/indication.h"

namespace kestrune::test {

// One exported item. A null value exports the name line alone (the item has no value).
struct ExportItem {
  const char* name;
  const char* value;
};

// The list_indication text of `items`: a line of dashes before each name, the value (when any) after it.
std::string ExportText(const std::vector<ExportItem>& items);

// Parses `text` with ParseIndicationList (on a copy, since the parser writes into its input).
IndicationList ParseExport(const std::string& text);
IndicationList ParseItems(const std::vector<ExportItem>& items);

// Reads a fixture from tests/ded/data.
std::string ReadFixture(const char* name);

// A screen as text: five rows of characters, where '~' is an empty cell (byte 0), and five rows of attributes,
// where '^' marks an inverse cell and a space a normal one.
struct ScreenPicture {
  std::array<std::string, 5> rows;
  std::array<std::string, 5> attributes;
};

// The picture of `screen`, for comparison with a hand-written picture. Cells that the picture cannot show (an
// empty cell with an attribute, an attribute other than 0 or 1) are drawn as '?'.
ScreenPicture PictureOf(const uint8_t* screen);

// The 240 screen bytes that a hand-written picture describes.
DedScreen ScreenFromPicture(const ScreenPicture& picture);

// Multi-line text of a picture, for failure messages.
std::string Describe(const ScreenPicture& picture);

}  // namespace kestrune::test
