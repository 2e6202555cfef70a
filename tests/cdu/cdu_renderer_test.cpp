// The dispatcher, the common block every page opens with, and the WIND/WNDEDIT page-number reading.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "cdu/cdu_fixture.h"
#include "cdu/cdu_item_list.h"
#include "cdu/cdu_renderer.h"
#include "indication/display_lock.h"

namespace kestrune {
namespace {

using testing_cdu::AppendCduItem;
using testing_cdu::CduExportText;
using testing_cdu::CduItem;
using testing_cdu::CduScreenFromGrid;
using testing_cdu::CduScreensEqual;
using testing_cdu::RenderCduExportText;

CduScreen Filled() {
  CduScreen screen;
  for (auto& row : screen.cells) row.fill(0x4141);
  return screen;
}

PacketHeader Header() {
  PacketHeader header;
  InitPacketHeader(header);
  return header;
}

TEST(RenderCduScreen, AbsentListOrFirstNameLeavesScreenUntouched) {
  CduScreen screen = Filled();
  EXPECT_EQ(RenderCduScreen(Header(), nullptr, screen), 0);
  EXPECT_EQ(screen, Filled());

  IndicationList list;
  IndicationNode* last = nullptr;
  AppendCduItem(list, last, "");
  AppendCduItem(list, last, "PageNameWAYPT");
  EXPECT_EQ(RenderCduScreen(Header(), list.get(), screen), 0);
  EXPECT_EQ(screen, Filled());
}

TEST(RenderCduScreen, RejectedExportsGiveZeroAndAZeroedScreen) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;  // null: no second item
  } cases[] = {
      {"not the marker", "UpperLeftCornerCDU", "PageNameWAYPT"},
      {"marker only", "LowerLeftCornerCDU", nullptr},
      {"title with a character added", "LowerLeftCornerCDU", "PageNameWAYPTX"},
      {"title in other letter case", "LowerLeftCornerCDU", "PageNameWaypt"},
      {"title whose table is pending", "LowerLeftCornerCDU", "PageNameNOSUCH"},
      {"WIND without PAGE_NUM", "LowerLeftCornerCDU", "PageNameWIND"},
      {"WNDEDIT without PAGE_NUM", "LowerLeftCornerCDU", "PageNameWNDEDIT"},
  };
  for (const Case& c : cases) {
    IndicationList list;
    IndicationNode* last = nullptr;
    AppendCduItem(list, last, c.first);
    if (c.second != nullptr) AppendCduItem(list, last, c.second)->value = NewIndicationValue("TITLE");
    CduScreen screen = Filled();
    EXPECT_EQ(RenderCduScreen(Header(), list.get(), screen), 0) << c.what;
    EXPECT_EQ(screen, CduScreen{}) << c.what;
  }
}

TEST(RenderCduScreen, LongerMarkerPassesAndLayoutNeverSeesIt) {
  IndicationList list;
  IndicationNode* last = nullptr;
  AppendCduItem(list, last, "LowerLeftCornerCDU_2")->value = NewIndicationValue("MARKER");
  AppendCduItem(list, last, "PageNameWAYPT")->value = NewIndicationValue("WAYPT");
  CduScreen screen;
  EXPECT_EQ(RenderCduScreen(Header(), list.get(), screen), 1);
  EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({" WAYPT"}), screen));
}

TEST(RenderCduScreen, ReleasesTheDisplayLock) {
  CduScreen screen;
  std::string text = CduExportText({{"PageNameWAYPT", "WAYPT"}});
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_EQ(RenderCduScreen(Header(), list.get(), screen), 1);
  std::string other = CduExportText({{"PageNameNOSUCH", "X"}});
  IndicationList rejected = ParseIndicationList(other.data(), static_cast<uint32_t>(other.size()));
  ASSERT_EQ(RenderCduScreen(Header(), rejected.get(), screen), 0);
  bool locked = false;
  std::thread probe([&] {  // another thread must be able to take the lock now
    EnterDisplayLock();
    locked = true;
    LeaveDisplayLock();
  });
  probe.join();
  EXPECT_TRUE(locked);
}

TEST(RenderCduScreenShared, CopiesTheRenderAndLeavesBufferAloneWithoutList) {
  CduScreen shared = Filled();
  EXPECT_EQ(RenderCduScreenShared(Header(), nullptr, shared), 0);
  EXPECT_EQ(shared, Filled());

  std::string text = CduExportText({{"PageNameWAYPT", "WAYPT"}});
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  EXPECT_EQ(RenderCduScreenShared(Header(), list.get(), shared), 1);
  EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({" WAYPT"}), shared));

  std::string unknown = CduExportText({{"PageNameNOSUCH", "X"}});
  IndicationList rejected = ParseIndicationList(unknown.data(), static_cast<uint32_t>(unknown.size()));
  EXPECT_EQ(RenderCduScreenShared(Header(), rejected.get(), shared), 0);
  EXPECT_EQ(shared, CduScreen{});  // the display shows the zeroed screen, as a direct render would leave it
}

// The common block, exercised on the WAYPT page (none of its names is a WAYPT entry).
TEST(CduCommonBlock, PlacesEveryEntry) {
  auto rendered = RenderCduExportText(CduExportText({
      {"PageNameWAYPT", "WAYPT"},
      {"Asterisk", "*"},
      {"CurrFlightPlanLetter1", "B"},
      {"CurrFlightPlanNumber", "7"},
      {"CurrSteerPointAsterisk", "*"},
      {"DTSAS_EGI_STATUS", "EGI"},
      {"NUM", "9"},
      {"ANNA", "ABC"},
      {"ANNBB", "DEFG"},
      {"ANN", "HI"},
      {"AN", "ZZ"},
      {"asterisk", "Z"},
      {"Cursor", "_"},
      {"ScratchString", "ABCDE"},
      {"2.Cursor", "#"},
      {"PAGE", "P"},
      {"PAGE_NUM", "2"},
  }));
  ASSERT_EQ(rendered.result, 1);
  // The second Cursor arrives as "2.Cursor" from the parser and matches nothing.
  EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({
                                  "*WAYPT   B7  *      EGI ",
                                  "9ABC DEFG HI            ",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  " ABCDE            P2    ",
                              }),
                              rendered.screen));
}

TEST(CduCommonBlock, RunningColumnsUseBytesAndMissingValuesCountZero) {
  // Cursor after a ScratchString of 5 bytes lands at 6; after one of 23 bytes, nowhere (column 24).
  auto five = RenderCduExportText(CduExportText({{"PageNameWAYPT", std::nullopt}, {"ScratchString", "AB\xC2\xB0" "C"},
                                                 {"Cursor", "_"}}));
  EXPECT_EQ(five.screen.cells[9][6], '_');
  EXPECT_EQ(five.screen.cells[9][3], 0xB0C2);
  auto long23 = RenderCduExportText(
      CduExportText({{"PageNameWAYPT", std::nullopt}, {"ScratchString", std::string(23, 'S')}, {"Cursor", "_"}}));
  EXPECT_EQ(long23.screen.cells[9][23], 'S');
  // A ScratchString without a value: the cursor column becomes 1. An ANN item without a value moves the
  // annunciator column by 1. A 2-byte character moves the annunciator column by 2.
  auto missing = RenderCduExportText(CduExportText({{"PageNameWAYPT", std::nullopt},
                                                    {"ScratchString", "XYZ"},
                                                    {"ScratchString", std::nullopt},
                                                    {"Cursor", "_"},
                                                    {"ANN1", std::nullopt},
                                                    {"ANN2", "\xC2\xB0"},
                                                    {"ANN3", "Q"}}));
  // The parser prefixes the repeated name ("2.ScratchString"), so the first ScratchString's 3 bytes decide.
  EXPECT_EQ(missing.screen.cells[9][4], '_');
  EXPECT_EQ(missing.screen.cells[1][2], 0xB0C2);
  EXPECT_EQ(missing.screen.cells[1][5], 'Q');
  // DTSAS_EGI_STATUS is right-aligned by bytes: one 2-byte character and a letter start in column 20.
  auto status = RenderCduExportText(
      CduExportText({{"PageNameWAYPT", std::nullopt}, {"DTSAS_EGI_STATUS", "\xC2\xB0" "A"}}));
  EXPECT_EQ(status.screen.cells[0][20], 0xB0C2);
  EXPECT_EQ(status.screen.cells[0][21], 'A');
  auto status24 = RenderCduExportText(
      CduExportText({{"PageNameWAYPT", std::nullopt}, {"DTSAS_EGI_STATUS", std::string(24, 'E')}}));
  EXPECT_EQ(status24.screen, CduScreen{});
}

TEST(CduCommonBlock, ScratchBordersWithoutValueAndAgainstScratchString) {
  auto before = RenderCduExportText(CduExportText(
      {{"PageNameWAYPT", std::nullopt}, {"ScratchBorders", std::nullopt}, {"ScratchString", std::string(16, 'S')}}));
  EXPECT_EQ(before.screen.cells[9][0], '[');
  EXPECT_EQ(before.screen.cells[9][16], 'S');
  auto after = RenderCduExportText(CduExportText(
      {{"PageNameWAYPT", std::nullopt}, {"ScratchString", std::string(16, 'S')}, {"ScratchBorders", "ignored"}}));
  EXPECT_EQ(after.screen.cells[9][16], ']');
  EXPECT_EQ(after.screen.cells[9][1], 'S');
}

TEST(CduEngine, EmptyNamesAreSkippedAndMultiLineValuesPlacedAsOneRun) {
  IndicationList list;
  IndicationNode* last = nullptr;
  AppendCduItem(list, last, "LowerLeftCornerCDU");
  AppendCduItem(list, last, "PageNameWAYPT");
  AppendCduItem(list, last, "")->value = NewIndicationValue("IGNORED");
  AppendCduItem(list, last, "EL")->value = AppendIndicationValueLine(NewIndicationValue("A"), "B");
  CduScreen screen;
  EXPECT_EQ(RenderCduScreen(Header(), list.get(), screen), 1);
  CduScreen expected = CduScreenFromGrid({"", "", "", "", " A B"});
  expected.cells[4][2] = '\n';
  EXPECT_TRUE(CduScreensEqual(expected, screen));
  EXPECT_EQ(screen.cells[4][1], 'A');
  EXPECT_EQ(screen.cells[4][2], '\n');
  EXPECT_EQ(screen.cells[4][3], 'B');
}

TEST(ReadPageNumber, ReadsLikeAtoiAndOverflowIsNeither1Nor2) {
  struct Case {
    const char* text;
    std::optional<int> number;
  } cases[] = {
      {"1", 1},
      {"2", 2},
      {"1/2", 1},
      {"  \t2 of 3", 2},
      {"+2", 2},
      {"-2", -2},
      {"0002", 2},
      {"", 0},
      {"abc", 0},
      {"3", 3},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"4294967298", std::nullopt},
      {"99999999999999999999999999999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPageNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace kestrune
