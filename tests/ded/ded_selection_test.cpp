// Which page an export shows: the ordered page tests, and what the screen area looks like around a render.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "ded/ded_renderer.h"
#include "ded_test_support.h"

namespace kestrune {
namespace {

using test::ExportItem;
using test::ParseItems;

struct SelectionCase {
  const char* what;
  std::vector<ExportItem> items;
  const DedPage* page;  // null: no page fits
};

const std::vector<SelectionCase>& SelectionCases() {
  static const std::vector<SelectionCase> cases = {
      {"COM 1", {{"COM 1 Mode", "UHF"}}, &kDedCom1Page},
      {"COM 2", {{"COM 2 Mode", "VHF"}}, &kDedCom2Page},
      {"IFF", {{"IFF label", "IFF"}}, &kDedIffPage},
      {"LIST", {{"LIST Label", "LIST"}}, &kDedListPage},
      {"title DEST DIR", {{"TODO remove lbl", "DEST DIR"}}, &kDedTitlePage},
      {"BINGO", {{"BINGO label", "BINGO"}}, &kDedBingoPage},
      {"title VIP COMMON", {{"TODO remove lbl", "VIP COMMON"}}, &kDedTitlePage},
      {"INTG", {{"INTG INTG label", "INTG"}}, &kDedIntgPage},
      {"NAV by steerpoint and status",
       {{"INS_SelectedSteerpoint", "1"}, {"INS_STPT_IncDecSymbol", "^"}, {"NAV Status lbl", "NAV"}},
       &kDedNavPage},
      {"title NAV COMMON", {{"TODO remove lbl", "NAV COMMON"}}, &kDedNavPage},
      {"MAN by its label", {{"MAN Label", "MAN"}}, &kDedManPage},
      {"title MAN", {{"TODO remove lbl", "MAN"}}, &kDedManPage},
      {"INS by third item", {{"INS_SelectedSteerpoint", "1"}, {"INS_STPT_IncDecSymbol", "^"}, {"INS_lbl", "INS"}},
       &kDedInsPage},
      {"title DLNK", {{"TODO remove lbl", "DLNK"}}, &kDedDlnkPage},
      {"DLNK by net status", {{"NET STATUS lbl", "NET STATUS"}}, &kDedDlnkPage},
      {"LINK16", {{"LINK16 lbl", "LINK16"}}, &kDedLink16Page},
      {"LINK16 STN", {{"LINK16 STN lbl", "STN"}}, &kDedLink16StnPage},
      {"CMDS", {{"CMDS_BINGO_label", "BINGO"}}, &kDedCmdsPage},
      {"master mode", {{"Master_mode_label", "MODE"}}, &kDedMasterModePage},
      {"title VRP", {{"TODO remove lbl", "VRP"}}, &kDedTitlePage},
      {"MISC", {{"MISC Label", "MISC"}}, &kDedMiscPage},
      {"title CORR COMMON 1-5", {{"TODO remove lbl", "CORR COMMON 1-5"}}, &kDedTitlePage},
      {"MAGV by third item", {{"INS_SelectedSteerpoint", "1"}, {"INS_STPT_IncDecSymbol", "^"}, {"MAGV lbl", "MAGV"}},
       &kDedMagvPage},
      {"title OFP COMMON", {{"TODO remove lbl", "OFP COMMON"}}, &kDedTitlePage},
      {"title INSM", {{"TODO remove lbl", "INSM"}}, &kDedTitlePage},
      {"LASR", {{"LASR LABEL", "LASR"}}, &kDedLasrPage},
      {"title GPS INIT 1", {{"TODO remove lbl", "GPS INIT 1"}}, &kDedTitlePage},
      {"title DRNG", {{"TODO remove lbl", "DRNG"}}, &kDedTitlePage},
      {"title BULLSEYE", {{"TODO remove lbl", "BULLSEYE"}}, &kDedTitlePage},
      {"title HARM COMMON", {{"TODO remove lbl", "HARM COMMON"}}, &kDedTitlePage},
      {"summary", {{"UHF Mode Rotary_placeholder", "UHF"}}, &kDedSummaryPage},
      {"TILS", {{"TILS Scratchpad_placeholder", "X"}}, &kDedTilsPage},
      {"TILS inverse", {{"TILS Scratchpad_placeholder_inv", "X"}}, &kDedTilsPage},
      {"ALOW", {{"ALOW label", "ALOW"}}, &kDedAlowPage},
      {"STEERPOINT", {{"STEERPOINT LABEL", "STPT"}}, &kDedSteerpointPage},
      {"title CRUS COMMON", {{"TODO remove lbl", "CRUS COMMON"}}, &kDedTitlePage},
      {"title TIME", {{"TODO remove lbl", "TIME"}}, &kDedTitlePage},
      {"title MARK", {{"TODO remove lbl", "MARK"}}, &kDedTitlePage},
      {"title FIX", {{"TODO remove lbl", "FIX"}}, &kDedTitlePage},
      {"title ACAL COMMON", {{"TODO remove lbl", "ACAL COMMON"}}, &kDedTitlePage},

      // Order: third-item tests decide before every later test, whatever the first item is.
      {"third item MAGV before title OFP COMMON",
       {{"TODO remove lbl", "OFP COMMON"}, {"TODO remove label", "X"}, {"MAGV lbl", "MAGV"}}, &kDedMagvPage},
      {"first item COM 1 before third item INS", {{"COM 1 Mode", "UHF"}, {"A", "1"}, {"INS_lbl", "INS"}},
       &kDedCom1Page},
      {"title without value, third item INS", {{"TODO remove lbl", nullptr}, {"A", "1"}, {"INS_lbl", "INS"}},
       &kDedInsPage},
      {"empty first name, third item INS", {{" ", "x"}, {"A", "1"}, {"INS_lbl", "INS"}}, &kDedInsPage},

      // Nothing fits.
      {"steerpoint with another third item", {{"INS_SelectedSteerpoint", "1"}, {"A", "1"}, {"B", "2"}}, nullptr},
      {"NAV status third without steerpoint first", {{"X", "1"}, {"A", "1"}, {"NAV Status lbl", "NAV"}}, nullptr},
      {"third-item name in second place", {{"X", "1"}, {"INS_lbl", "INS"}}, nullptr},
      {"MAN label with another value", {{"MAN Label", "MANX"}}, nullptr},
      {"MAN label without value", {{"MAN Label", nullptr}}, nullptr},
      {"title without value", {{"TODO remove lbl", nullptr}, {"TODO remove label", "X"}}, nullptr},
      {"title value with a trailing space", {{"TODO remove lbl", "DEST DIR "}}, nullptr},
      {"title value under another name", {{"TODO remove label", "DEST DIR"}}, nullptr},
      {"prefix of a first name", {{"COM 1 Mod", "UHF"}}, nullptr},
      {"first name in other case", {{"com 1 mode", "UHF"}}, nullptr},
      {"first name longer", {{"COM 1 Mode2", "UHF"}}, nullptr},
      {"empty first name", {{" ", "x"}}, nullptr},
      {"unknown page", {{"CRUS label", "CRUS"}, {"A", "1"}, {"B", "2"}}, nullptr},
  };
  return cases;
}

TEST(DedPageSelection, OrderedTestsPickThePage) {
  for (const SelectionCase& c : SelectionCases()) {
    SCOPED_TRACE(c.what);
    IndicationList list = ParseItems(c.items);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SelectDedPage(list.get()), c.page) << (c.page ? c.page->name : "none");

    std::array<uint8_t, kDedScreenAreaBytes> area{};
    EXPECT_EQ(RenderDedScreen(PacketHeader{}, list.get(), area.data()), c.page != nullptr ? 1 : 0);
  }
}

TEST(DedPageSelection, ThirdItemNameIs) {
  IndicationList three = ParseItems({{"A", "1"}, {"B", nullptr}, {"C", "3"}});
  EXPECT_TRUE(ThirdItemNameIs(three.get(), "C"));
  EXPECT_FALSE(ThirdItemNameIs(three.get(), "B"));
  EXPECT_FALSE(ThirdItemNameIs(three.get(), "c"));
  EXPECT_FALSE(ThirdItemNameIs(three.get(), "C "));
  IndicationList two = ParseItems({{"A", "1"}, {"C", "3"}});
  EXPECT_FALSE(ThirdItemNameIs(two.get(), "C"));
  EXPECT_FALSE(ThirdItemNameIs(nullptr, "C"));
}

constexpr uint8_t kSentinel = 0xA5;

TEST(DedRenderSentinel, NullListLeavesTheAreaUntouched) {
  std::array<uint8_t, kDedScreenAreaBytes> area;
  area.fill(kSentinel);
  EXPECT_EQ(RenderDedScreen(PacketHeader{}, nullptr, area.data()), 0);
  for (uint8_t byte : area) ASSERT_EQ(byte, kSentinel);
}

TEST(DedRenderSentinel, UnrecognisedListZeroesTheScreenAndNothingBehindIt) {
  IndicationList list = ParseItems({{"CRUS label", "CRUS"}, {"Scratchpad", "12345"}});
  std::array<uint8_t, kDedScreenAreaBytes> area;
  area.fill(kSentinel);
  EXPECT_EQ(RenderDedScreen(PacketHeader{}, list.get(), area.data()), 0);
  for (size_t i = 0; i < kDedScreenBytes; ++i) ASSERT_EQ(area[i], 0) << "byte " << i;
  for (size_t i = kDedScreenBytes; i < area.size(); ++i) ASSERT_EQ(area[i], kSentinel) << "byte " << i;
}

TEST(DedRenderSentinel, RecognisedPageClearsWhatAnEarlierPageLeft) {
  std::array<uint8_t, kDedScreenAreaBytes> area;
  area.fill(kSentinel);
  IndicationList com1 = ParseItems({{"COM 1 Mode", "UHF"}, {"Bandwidth", "NB"}});
  ASSERT_EQ(RenderDedScreen(PacketHeader{}, com1.get(), area.data()), 1);
  IndicationList title = ParseItems({{"TODO remove lbl", "FIX"}});
  ASSERT_EQ(RenderDedScreen(PacketHeader{}, title.get(), area.data()), 1);

  std::array<uint8_t, kDedScreenAreaBytes> expected;
  expected.fill(kSentinel);
  std::fill(expected.begin(), expected.begin() + kDedScreenBytes, 0);
  // "FIX" at row 1 from column 4, normal.
  const size_t start = 2 * (1 * kDedColumns + 4);
  expected[start] = 'F';
  expected[start + 2] = 'I';
  expected[start + 4] = 'X';
  EXPECT_EQ(area, expected);
}

}  // namespace
}  // namespace kestrune
