// The rules of the first group of page tables that a golden screen shows only once: the WIND/WNDEDIT page-number
// dispatch, where the first and the second WINDTemp go, OFPID2's second line parts at column 15, CADC's decimal-point
// alignment, and which names the GPSBIT4/GPSBIT5 BLOCK_NUM row takes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cdu/cdu_fixture.h"

namespace kestrune {
namespace {

using testing_cdu::CduExportText;
using testing_cdu::CduItem;
using testing_cdu::CduScreensEqual;
using testing_cdu::RenderCduExportText;

struct Text {
  int row;
  int column;
  std::string ascii;  // spaces leave cells empty
};

CduScreen ScreenWith(const std::vector<Text>& texts) {
  CduScreen screen;
  for (const Text& text : texts) {
    for (size_t i = 0; i < text.ascii.size(); ++i) {
      if (text.ascii[i] == ' ') continue;
      screen.cells[static_cast<size_t>(text.row)][static_cast<size_t>(text.column) + i] =
          static_cast<unsigned char>(text.ascii[i]);
    }
  }
  return screen;
}

// Renders the title item (no value) followed by `items`, through the real parser.
testing_cdu::CduRenderResult RenderPage(const std::string& title, std::vector<CduItem> items) {
  items.insert(items.begin(), {title, std::nullopt});
  return RenderCduExportText(CduExportText(items));
}

struct WindCase {
  const char* title;
  const char* pageNum;
  Text windAlt;   // where WINDALT "AL" lands
  Text temps;     // where the first WINDTemp "AB" lands
  Text secondTemp;  // where the second WINDTemp (2.WINDTemp) "CD" lands
};

TEST(WindPages, PageNumberChoosesTheLayoutAndTheTwoWindTempsFollowIt) {
  const WindCase cases[] = {
      {"PageNameWIND", "1", {4, 2, "AL"}, {1, 22, "AB"}, {4, 12, "CD"}},
      {"PageNameWIND", "2", {2, 2, "AL"}, {1, 22, "AB"}, {2, 12, "CD"}},
      {"PageNameWNDEDIT", "1", {4, 11, "AL"}, {1, 22, "AB"}, {4, 21, "CD"}},
      // Here the plain WINDTemp belongs to row 2, ending in column 22, and the second one lands on top of it.
      {"PageNameWNDEDIT", "2", {2, 11, "AL"}, {2, 21, "AB"}, {2, 21, "CD"}},
      // atoi-style reading: "1/3" reads as 1.
      {"PageNameWIND", "1/3", {4, 2, "AL"}, {1, 22, "AB"}, {4, 12, "CD"}},
  };
  for (const WindCase& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " PAGE_NUM " + c.pageNum);
    auto rendered = RenderPage(c.title, {{"PAGE_NUM", c.pageNum},
                                         {"WINDALT", "AL"},
                                         {"WINDTemp", "AB"},
                                         {"WINDTemp", "CD"}});
    ASSERT_TRUE(rendered.parsed);
    ASSERT_EQ(rendered.result, 1);
    EXPECT_TRUE(CduScreensEqual(ScreenWith({{9, 19, c.pageNum}, c.windAlt, c.temps, c.secondTemp}),
                                rendered.screen));
  }
}

TEST(WindPages, NoPageNumberReadingOneOrTwoRendersNothing) {
  for (const char* title : {"PageNameWIND", "PageNameWNDEDIT"}) {
    for (std::optional<std::string> pageNum : {std::optional<std::string>("3"), std::optional<std::string>("0"),
                                                std::optional<std::string>(), std::optional<std::string>("x2")}) {
      auto rendered = RenderPage(title, {{"PAGE_NUM", pageNum}, {"WINDALT", "AL"}});
      EXPECT_EQ(rendered.result, 0) << title << " " << pageNum.value_or("(no value)");
      EXPECT_TRUE(CduScreensEqual(CduScreen{}, rendered.screen));
    }
    EXPECT_EQ(RenderPage(title, {{"WINDALT", "AL"}}).result, 0) << title;
  }
}

struct LineCase {
  const char* title;
  const char* name;
  const char* value;
  std::optional<Text> placed;
};

TEST(OfpidPages, SecondLinePartsStartAtColumn12OnOfpid1And15OnOfpid2) {
  const LineCase cases[] = {
      {"PageNameOFPID1", "OFPID1_LINE4_2", "ABCDEFGHIJKL", Text{3, 12, "ABCDEFGHIJKL"}},
      {"PageNameOFPID1", "OFPID1_LINE4_2", "ABCDEFGHIJKLM", std::nullopt},
      {"PageNameOFPID1", "OFPID1_LINE6_2", "AB", Text{5, 12, "AB"}},
      {"PageNameOFPID2", "OFPID2_LINE4_2", "ABCDEFGHI", Text{3, 15, "ABCDEFGHI"}},
      {"PageNameOFPID2", "OFPID2_LINE4_2", "ABCDEFGHIJ", std::nullopt},
      {"PageNameOFPID2", "OFPID2_LINE6_2", "AB", Text{5, 15, "AB"}},
      {"PageNameOFPID2", "OFPID2_LINE4_1", "AB", Text{3, 1, "AB"}},
      {"PageNameOFPID2", "OFPID1_LINE3", "AB", std::nullopt},
      {"PageNameOFPID2", "OFPID1_LINE4_2", "AB", std::nullopt},
      {"PageNameOFPID1", "OFPID2_LINE3", "AB", std::nullopt},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + c.name + " " + c.value);
    auto rendered = RenderPage(c.title, {{c.name, c.value}});
    ASSERT_EQ(rendered.result, 1);
    EXPECT_TRUE(CduScreensEqual(c.placed ? ScreenWith({*c.placed}) : CduScreen{}, rendered.screen));
  }
}

TEST(CadcPage, ValuesAlignOnTheirFirstPointInColumn11) {
  const LineCase cases[] = {
      {"PageNameCADC", "P_ALT_VAL", "12.34", Text{3, 9, "12.34"}},
      {"PageNameCADC", "B_ALT_VAL", "1.2.3", Text{4, 10, "1.2.3"}},
      {"PageNameCADC", "TAS_VAL", "250", Text{5, 11, "250"}},
      {"PageNameCADC", "MACH_VAL", ".45", Text{6, 11, ".45"}},
      {"PageNameCADC", "IAS_VAL", "12345678901.5", Text{7, 0, "12345678901.5"}},
      {"PageNameCADC", "IAS_VAL", "123456789012.5", std::nullopt},   // point at index 12: column -1
      {"PageNameCADC", "TEMP_VAL", "1.2345678901234", std::nullopt},  // would end past column 23
      {"PageNameCADC", "TEMP_VAL", "1.234567890123", Text{8, 10, "1.234567890123"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    // FAULT shows the rest of the page is still placed when the value is not.
    auto rendered = RenderPage(c.title, {{c.name, c.value}, {"FAULT", "F"}});
    ASSERT_EQ(rendered.result, 1);
    std::vector<Text> expected = {{2, 1, "F"}};
    if (c.placed) expected.push_back(*c.placed);
    EXPECT_TRUE(CduScreensEqual(ScreenWith(expected), rendered.screen));
  }
}

TEST(CadcPage, PointCountsBytesSoATwoByteCharacterMovesItOneCellLeft) {
  auto rendered = RenderPage("PageNameCADC", {{"P_ALT_VAL", "\xC2\xB0" "1.5"}, {"B_ALT_VAL", std::nullopt}});
  ASSERT_EQ(rendered.result, 1);
  CduScreen expected = ScreenWith({{3, 9, "1.5"}});
  expected.cells[3][8] = 0xB0C2;
  EXPECT_TRUE(CduScreensEqual(expected, rendered.screen));
}

TEST(GpsBitPages, BlockNumMatchesOnlyADigitFrom1To8AsTheTenthCharacter) {
  const char* const matching[] = {"BLOCK_NUM1", "BLOCK_NUM3", "BLOCK_NUM8", "BLOCK_NUM12", "BLOCK_NUM5XYZ"};
  const char* const notMatching[] = {"BLOCK_NUM",   "BLOCK_NUM0",  "BLOCK_NUM9",        "BLOCK_NUMA",
                                     "BLOCK_NUM 1", "block_num1", "BLOCK_NUM\xC2\xB0", "XBLOCK_NUM1"};
  for (const char* title : {"PageNameGPSBIT4", "PageNameGPSBIT5"}) {
    for (const char* name : matching) {
      auto rendered = RenderPage(title, {{name, "B"}});
      EXPECT_TRUE(CduScreensEqual(ScreenWith({{8, 12, "B"}}), rendered.screen)) << title << " " << name;
    }
    for (const char* name : notMatching) {
      auto rendered = RenderPage(title, {{name, "B"}});
      ASSERT_EQ(rendered.result, 1);
      EXPECT_TRUE(CduScreensEqual(CduScreen{}, rendered.screen)) << title << " " << name;
    }
  }
  // The pages without the row ignore the same names.
  for (const char* title : {"PageNameGPSBIT3", "PageNameGPSBIT2", "PageNameGPSBIT1", "pName"}) {
    EXPECT_TRUE(CduScreensEqual(CduScreen{}, RenderPage(title, {{"BLOCK_NUM3", "B"}}).screen)) << title;
  }
}

TEST(GpsBitPages, TwinLayoutsDifferOnlyWhereTheirTitlesSay) {
  struct Case {
    const char* title;
    std::vector<Text> expected;
  };
  const Case cases[] = {
      {"PageNameGPSBIT5", {{2, 1, "I"}, {8, 0, "GPS"}}},
      {"PageNameGPSBIT4", {{2, 1, "F"}, {8, 0, "GPS"}}},
      {"PageNameGPSBIT3", {{2, 1, "F"}, {3, 1, "4"}, {8, 21, "GPS"}}},
      {"PageNameGPSBIT2", {{2, 1, "F"}, {3, 1, "4"}, {8, 21, "GPS"}}},
  };
  for (const Case& c : cases) {
    // IIW comes after FWI, so on a page that takes both the screen would show "I".
    auto rendered = RenderPage(c.title, {{"FWI", "F"}, {"IIW", "I"}, {"L4", "4"}, {"GPS", "GPS"}});
    EXPECT_TRUE(CduScreensEqual(ScreenWith(c.expected), rendered.screen)) << c.title;
  }
}

}  // namespace
}  // namespace kestrune
