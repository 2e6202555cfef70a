#pragma once
// Golden CDU screens for tests: a fixture file holds one export in the simulator's list_indication text and the
// screen it must render to, written by hand.
//
// Fixture file (tests/cdu/data/*.cdu; every such file is run by the CduGolden test):
//
//   # comment lines (outside the export section)
//   @@ export
//   -----------------------------------------
//   LowerLeftCornerCDU
//   children are {
//   -----------------------------------------
//   PageNameWAYPT
//   WAYPT
//   }
//   @@ screen
//   | WAYPT                  |      exactly 10 lines of 24 cells between bars; a space is an empty cell (0)
//   ...
//   @@ cells                          optional: cells the grid cannot show, one per line, overriding the grid:
//   2 0 0xB1C2                        row column value (hex or decimal), or
//   6 5 "°"                           row column "one character" (its UTF-8 bytes, first byte low)
//   @@ result                         optional: the expected result of RenderCduScreen (default 1)
//   1
//
// The export section is taken byte for byte (lines joined with line feeds, a final line feed added) and parsed with
// the real indication parser before it is rendered.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cdu/cdu_screen.h"

namespace kestrune::testing_cdu {

struct CduFixture {
  std::string exportText;
  CduScreen expected;
  int expectedResult = 1;
};

// Reads a fixture file; on failure returns false with a message in `error`.
bool LoadCduFixture(const std::string& path, CduFixture& fixture, std::string& error);

// The *.cdu files of a folder, sorted by name.
std::vector<std::string> ListCduFixtures(const std::string& folder);

// A screen from 10 grid lines of 24 ASCII characters (a space is an empty cell). Bars around a line are allowed.
CduScreen CduScreenFromGrid(const std::vector<std::string>& rows);

// The screen as 10 lines of "|...|": printable ASCII as itself, empty cells as spaces, other cells as "?"; then one
// line per cell that is not printable ASCII ("row col 0xHHHH").
std::string FormatCduScreen(const CduScreen& screen);

// Success when the screens are equal; otherwise both screens and the differing cells.
::testing::AssertionResult CduScreensEqual(const CduScreen& expected, const CduScreen& actual);

// One item of an export built in code: a name and its value (nullopt: the item has no value line).
using CduItem = std::pair<std::string, std::optional<std::string>>;

// Export text in the simulator's format: the "LowerLeftCornerCDU" marker opening a child block, the items, "}".
std::string CduExportText(const std::vector<CduItem>& items);

struct CduRenderResult {
  int result = 0;
  bool parsed = false;  // false when the parser rejected the text
  CduScreen screen;
};

// Parses `text` with ParseIndicationList and renders it with RenderCduScreen into a zeroed screen.
CduRenderResult RenderCduExportText(std::string text);

// Loads the fixture, renders its export and compares result and screen.
::testing::AssertionResult RendersAsCduFixture(const std::string& path);

}  // namespace kestrune::testing_cdu
