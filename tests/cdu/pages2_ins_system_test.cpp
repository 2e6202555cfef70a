// The GPS, position, alignment, INS, EGI and system pages beyond their golden screens in data/: the EGI page's
// conditions on the previous item, the right-aligned fit limits, the titles, and ALIGN's running column.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cdu/cdu_fixture.h"
#include "cdu/cdu_item_list.h"
#include "cdu/cdu_renderer.h"

namespace kestrune {
namespace {

using testing_cdu::AppendCduItem;
using testing_cdu::CduItem;
using testing_cdu::CduScreenFromGrid;
using testing_cdu::CduScreensEqual;

struct Rendered {
  int result = 0;
  CduScreen screen;
};

// Renders the marker followed by `items` exactly as given (empty and repeated names included, no parser).
Rendered Render(const std::vector<CduItem>& items) {
  IndicationList list;
  IndicationNode* last = nullptr;
  AppendCduItem(list, last, "LowerLeftCornerCDU");
  for (const auto& [name, value] : items) AppendCduItem(list, last, name, value);
  PacketHeader header;
  InitPacketHeader(header);
  Rendered out;
  out.result = RenderCduScreen(header, list.get(), out.screen);
  return out;
}

// A screen holding `text` from (row, column) on, nothing else.
CduScreen ScreenWith(int row, int column, const std::string& text) {
  std::vector<std::string> grid(static_cast<size_t>(row) + 1);
  grid.back() = std::string(static_cast<size_t>(column), ' ') + text;
  return CduScreenFromGrid(grid);
}

const std::vector<std::string> kTitles = {
    "PageNameGPSSTAT1", "PageNameGPS",   "PageNamePOS",   "PageNameUPDATE", "PageNameALTALGN",
    "PageNameALIGN",    "PageNameINS",   "PageNameINSSTAT", "PageNameHARS", "PageNameLASTE",
    "PageNameEGI",      "PageNameSTARTUPBIT", "PageNameSYS",
};

TEST(CduPages2Titles, EachTitleAloneRendersAndOneExtraCharacterGivesZero) {
  for (const std::string& title : kTitles) {
    SCOPED_TRACE(title);
    int column = title == "PageNameSTARTUPBIT" ? 2 : 1;
    Rendered alone = Render({{title, "T"}});
    EXPECT_EQ(alone.result, 1);
    EXPECT_TRUE(CduScreensEqual(ScreenWith(0, column, "T"), alone.screen));

    Rendered longer = Render({{title + "X", "T"}, {"Asterisk", "*"}});
    EXPECT_EQ(longer.result, 0);
    EXPECT_EQ(longer.screen, CduScreen{});
  }
}

TEST(CduPages2Titles, StartupBitTitleFitsTwentyTwoCharacters) {
  Rendered fits = Render({{"PageNameSTARTUPBIT", std::string(22, 'S')}});
  EXPECT_TRUE(CduScreensEqual(ScreenWith(0, 2, std::string(22, 'S')), fits.screen));
  Rendered dropped = Render({{"PageNameSTARTUPBIT", std::string(23, 'S')}});
  EXPECT_EQ(dropped.result, 1);
  EXPECT_EQ(dropped.screen, CduScreen{});
}

// The EGI page places EGIStatus, EGIStatus1 and EGIStatus2 by the name of the item right before them.
TEST(CduEgiPage, StatusPlacementDependsOnThePreviousItem) {
  struct Case {
    const char* label;
    std::vector<CduItem> before;  // items between the title and the status item
    int row;                      // -1: nothing placed
    int column;
  };
  const std::vector<Case> cases = {
      {"after STATUS_LINE2", {{"STATUS_LINE2", std::nullopt}}, 2, 5},
      {"after MSN", {{"MSN", std::nullopt}}, 4, 19},
      {"after STATUS_LINE", {{"STATUS_LINE", std::nullopt}}, -1, 0},
      {"after an item no entry knows", {{"UNKNOWN", std::nullopt}}, -1, 0},
      {"after msn in lower case", {{"msn", std::nullopt}}, -1, 0},
      {"first after the title", {}, -1, 0},
      {"empty-named item between MSN and the status", {{"MSN", std::nullopt}, {"", std::nullopt}}, -1, 0},
      {"empty-named item with a value between", {{"STATUS_LINE2", std::nullopt}, {"", "V"}}, -1, 0},
      {"STATUS_LINE2 then MSN", {{"STATUS_LINE2", std::nullopt}, {"MSN", std::nullopt}}, 4, 19},
  };
  for (const Case& c : cases) {
    for (const char* status : {"EGIStatus", "EGIStatus1", "EGIStatus2"}) {
      SCOPED_TRACE(std::string(c.label) + ", " + status);
      std::vector<CduItem> items = {{"PageNameEGI", std::nullopt}};
      items.insert(items.end(), c.before.begin(), c.before.end());
      items.push_back({status, "GO"});
      Rendered rendered = Render(items);
      ASSERT_EQ(rendered.result, 1);
      CduScreen expected = c.row < 0 ? CduScreen{} : ScreenWith(c.row, c.column, "GO");
      EXPECT_TRUE(CduScreensEqual(expected, rendered.screen));
    }
  }
}

TEST(CduEgiPage, OnlyTheItemRightAfterTheLabelIsPlaced) {
  Rendered rendered = Render({{"PageNameEGI", std::nullopt},
                              {"MSN", "MSN"},
                              {"EGIStatus", "GO"},
                              {"EGIStatus1", "NG"},
                              {"STATUS_LINE2", std::nullopt},
                              {"EGIStatus2", "OK"}});
  EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({"", "", "     OK", "", "              MSN  GO"}), rendered.screen));
}

TEST(CduSysPage, StatusIsPlacedWhateverComesBefore) {
  const std::vector<std::vector<CduItem>> befores = {
      {}, {{"STATUS_LINE2", std::nullopt}}, {{"MSN", std::nullopt}}, {{"", "V"}}, {{"UNKNOWN", std::nullopt}}};
  for (const auto& before : befores) {
    for (const char* status : {"EGIStatus", "EGIStatus1", "EGIStatus2"}) {
      SCOPED_TRACE(status);
      std::vector<CduItem> items = {{"PageNameSYS", std::nullopt}};
      items.insert(items.end(), before.begin(), before.end());
      items.push_back({status, "GO"});
      EXPECT_TRUE(CduScreensEqual(ScreenWith(2, 10, "GO"), Render(items).screen));
    }
  }
}

// Right-aligned entries: the longest value that still fits starts in column 0; one character more is dropped.
TEST(CduPages2FitLimits, RightAlignedValuesFitUpToTheirEdge) {
  struct Case {
    const char* title;
    const char* name;
    int row;
    int longest;  // characters of the longest value that fits
  };
  const Case cases[] = {
      {"PageNameHARS", "ROLL_VAL", 4, 16},  {"PageNameHARS", "PITCH_VAL", 6, 16}, {"PageNameHARS", "MAGH_VAL", 8, 16},
      {"PageNameSYS", "ZEROES2", 6, 23},    {"PageNameSYS", "LASTE", 2, 24},      {"PageNameSYS", "HARS", 4, 24},
      {"PageNameSYS", "DTSAS", 6, 24},      {"PageNameSYS", "RESET", 8, 24},      {"PageNameSYS", "CADC", 2, 24},
      {"PageNameSYS", "CDUTEST", 4, 24},    {"PageNameSYS", "MXLOG", 8, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string longest(static_cast<size_t>(c.longest), 'V');
    Rendered fits = Render({{c.title, std::nullopt}, {c.name, longest}});
    EXPECT_TRUE(CduScreensEqual(ScreenWith(c.row, 0, longest), fits.screen));
    Rendered dropped = Render({{c.title, std::nullopt}, {c.name, longest + "V"}});
    EXPECT_EQ(dropped.result, 1);
    EXPECT_EQ(dropped.screen, CduScreen{});
  }
}

TEST(CduPages2FitLimits, HarsAngleEndsBeforeItsDegreeSign) {
  Rendered rendered = Render({{"PageNameHARS", std::nullopt}, {"ROLL_VAL", "1.5"}, {"DEGREE1", "D"}});
  EXPECT_TRUE(CduScreensEqual(ScreenWith(4, 13, "1.5D"), rendered.screen));
  // A two-byte character takes one cell, so it moves the value by one column only.
  Rendered wide = Render({{"PageNameHARS", std::nullopt}, {"PITCH_VAL", "1\xC2\xB0"}});
  CduScreen expected = ScreenWith(6, 14, "1");
  expected.cells[6][15] = 0xB0C2;
  EXPECT_TRUE(CduScreensEqual(expected, wide.screen));
}

// ALIGN's alignment mode starts one column after the previous item's byte length, whichever item that is.
TEST(CduAlignPage, AlignmentModeFollowsThePreviousItemsBytes) {
  struct Case {
    const char* label;
    std::vector<CduItem> before;
    const char* mode;
    int column;
  };
  const std::vector<Case> cases = {
      {"after STANDBY", {{"POS_Source_Standby", "STANDBY"}}, "AlignMode_InFlt", 8},
      {"ground mode the same way", {{"POS_Source_Standby", "STANDBY"}}, "AlignMode_Ground", 8},
      {"previous value of two-byte characters counts bytes", {{"UNKNOWN", "\xC2\xB0\xC2\xB0"}}, "AlignMode_InFlt", 5},
      {"previous item without value", {{"POS_Source_GPS", std::nullopt}}, "AlignMode_InFlt", 1},
      {"empty-named item is the previous item", {{"POS_Source_DTS", "DTS"}, {"", "ABCDEFG"}}, "AlignMode_InFlt", 8},
      {"title as the previous item", {}, "AlignMode_InFlt", 6},  // "ALIGN": 5 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<CduItem> items = {{"PageNameALIGN", "ALIGN"}};
    items.insert(items.end(), c.before.begin(), c.before.end());
    items.push_back({c.mode, "M"});
    Rendered rendered = Render(items);
    ASSERT_EQ(rendered.result, 1);
    EXPECT_EQ(rendered.screen.cells[3][static_cast<size_t>(c.column)], 'M');
  }
}

}  // namespace
}  // namespace kestrune
