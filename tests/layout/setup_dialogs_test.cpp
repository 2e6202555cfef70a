// The export-settings dialogs' decisions: the panel list's texts and MFCD split, the help tour, the checks and
// conversions of the advanced options, and the installation picker's tiles and OK button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layout/advanced_options_model.h"
#include "layout/selector_model.h"
#include "layout/setup_dialog_model.h"

namespace kestrune {
namespace {

CFloatRect Rect(double l, double t, double r, double b) {
  CFloatRect rect;
  rect.SetRect(l, t, r, b);
  return rect;
}

// --- panel list and monitor list -----------------------------------------------------------------------------

TEST(PanelList, RectTextRoundsEachNumber) {
  EXPECT_EQ(FormatPanelRect(Rect(0, 0, 1920, 1080)), "(0, 0) - (1920 X 1080)");
  EXPECT_EQ(FormatPanelRect(Rect(10.4, -20.6, 130.2, 50.5)), "(10, -21) - (120 X 71)");
  EXPECT_EQ(FormatPanelRect(Rect(-1920, 0, 0, 1080)), "(-1920, 0) - (1920 X 1080)");
}

TEST(PanelList, MfcdSplitFollowsTheWholePixelRectangle) {
  struct Case {
    CFloatRect area;
    CFloatRect first;
    CFloatRect second;
  };
  const Case cases[] = {
      // Wider than high: left and right at the integer centre x.
      {Rect(1000, 100, 1853, 561), Rect(1000, 100, 1426, 561), Rect(1426, 100, 1853, 561)},
      // Higher than wide: upper and lower at the integer centre y.
      {Rect(1494, 0, 1920, 922), Rect(1494, 0, 1920, 461), Rect(1494, 461, 1920, 922)},
      // A square goes upper and lower.
      {Rect(0, 0, 500, 500), Rect(0, 0, 500, 250), Rect(0, 250, 500, 500)},
      // Float edges stay where the cut is not; width 500.6 truncates to a square.
      {Rect(0.4, 0.2, 500.9, 500.7), Rect(0.4, 0.2, 500.9, 250), Rect(0.4, 250, 500.9, 500.7)},
  };
  for (const Case& c : cases) {
    const auto parts = SplitMfcdRows(c.area);
    EXPECT_EQ(parts[0], c.first);
    EXPECT_EQ(parts[1], c.second);
  }
}

TEST(PanelList, FiveRowsWithTheKneeboardByItsFlag) {
  MonitorLayoutBlock layout;
  layout.simulatorDesktop = Rect(0, 0, 3840, 1080);
  layout.centerDesktop = Rect(0, 0, 1920, 1080);
  layout.mfcdDesktop = Rect(1920, 0, 2346, 922);
  MonitorOptionsBlock options;
  options.kneeboardOn = 0;
  options.kneeboardDesktop = Rect(100, 200, 662, 950);
  const std::array<std::string, 5> off = {"(0, 0) - (3840 X 1080)", "(0, 0) - (1920 X 1080)",
                                          "(1920, 0) - (426 X 461)", "(1920, 461) - (426 X 461)",
                                          "(default position)"};
  EXPECT_EQ(PanelListTexts(layout, options), off);
  options.kneeboardOn = 1;
  EXPECT_EQ(PanelListTexts(layout, options)[4], "(100, 200) - (562 X 750)");
}

TEST(MonitorList, RowTexts) {
  MonitorRecord monitor;
  monitor.index = 1;
  monitor.primary = 0;
  monitor.scalePercent = 125;
  monitor.monitor = {-1280, 0, 0, 1024};
  const std::array<std::string, 4> expected = {"2", "DELL U2412M ( 125 % )", "No", "(-1280, 0) - (1280 X 1024)"};
  EXPECT_EQ(MonitorRowTexts(monitor, "DELL U2412M", "Yes", "No"), expected);
  monitor.primary = 1;
  EXPECT_EQ(MonitorRowTexts(monitor, "x", "Yes", "No")[2], "Yes");
}

// --- help tour -----------------------------------------------------------------------------------------------

CFloatRect RegionOf(int region) { return Rect(region * 100, 10, region * 100 + 40, 50); }

TEST(HelpTour, SixTipsApartThenEndsWithNoTipLeft) {
  HelpTour tour;
  bool remove = true;
  EXPECT_EQ(tour.Start(&remove), 100);
  EXPECT_FALSE(remove);
  const int regions[] = {0, 1, 4, 5, 8, 8};
  const char* tips[] = {"Change resolution width", "Change resolution height", "Change viewport width",
                        "Change viewport height",  "Rotate MFCD",              "Move MFCD"};
  for (int step = 0; step < 6; ++step) {
    const HelpTourAction action = tour.Tick(RegionOf);
    EXPECT_EQ(action.removeTip, step > 0) << step;
    ASSERT_TRUE(action.showTip);
    EXPECT_EQ(action.tip, tips[step]);
    EXPECT_EQ(action.tipRect, RegionOf(regions[step]).ToCRect());
    EXPECT_EQ(action.nextDelayMs, 1500);
    const int left = regions[step] * 100;
    // The turn step aims at the centre of the 16 x 16 square at the region's top-left corner.
    const IntPoint expected = step == 4 ? IntPoint{left + 8, 18} : IntPoint{left + 20, 30};
    EXPECT_EQ(action.pointer, expected) << step;
  }
  const HelpTourAction last = tour.Tick(RegionOf);
  EXPECT_TRUE(last.removeTip);
  EXPECT_FALSE(last.showTip);
  EXPECT_FALSE(last.nextDelayMs.has_value());
  EXPECT_FALSE(tour.TipShown());
  EXPECT_EQ(tour.Step(), 7);
}

TEST(HelpTour, F1DuringATourRestartsAndRemovesTheShownTip) {
  HelpTour tour;
  bool remove = false;
  tour.Start(&remove);
  tour.Tick(RegionOf);
  tour.Tick(RegionOf);
  EXPECT_EQ(tour.Start(&remove), 100);
  EXPECT_TRUE(remove);
  const HelpTourAction first = tour.Tick(RegionOf);
  EXPECT_FALSE(first.removeTip);  // already removed at the restart
  EXPECT_EQ(first.tip, "Change resolution width");
}

// --- advanced options ----------------------------------------------------------------------------------------

ViewportRow Fields(std::string name, int x = 0, int y = 0, int width = 100, int height = 100) {
  return {true, std::move(name), x, y, width, height};
}

TEST(AdvancedOptions, ValidateInputInOrder) {
  const std::vector<ViewportRow> rows = {Fields("LEFT_MFCD"), Fields("RIGHT_MFCD")};
  struct Case {
    ViewportRow fields;
    int row;
    ValidationResult expected;
    std::string cleaned;
  };
  const Case cases[] = {
      {Fields("left mfcd"), -1, {true, 0, 0}, "LEFTMFCD"},
      {Fields("center_mfcd"), -1, {true, 0, 0}, "CENTER_MFCD"},
      {Fields("a"), -1, {false, 1011, 0}, "a"},
      {Fields("   "), -1, {false, 1011, 0}, ""},
      {Fields(std::string(256, 'A')), -1, {false, 1011, 0}, std::string(256, 'A')},
      {Fields(std::string(255, 'A')), -1, {true, 0, 0}, std::string(255, 'A')},
      {Fields("left-mfcd"), -1, {false, 1011, 226}, "left-mfcd"},
      {Fields("mfcd\xC3\xA9"), -1, {false, 1011, 226}, "mfcd\xC3\xA9"},
      {Fields("1MFCD"), -1, {false, 1011, 226}, "1MFCD"},
      {Fields("MFCD1"), -1, {true, 0, 0}, "MFCD1"},
      // The numbers follow the name, X before Y before width before height.
      {Fields("ab", 100001, -100001, 0, 0), -1, {false, 1012, 0}, "ab"},
      {Fields("ab", 100000, -100001, 0, 0), -1, {false, 1013, 0}, "ab"},
      {Fields("ab", -100000, 100000, 0, 0), -1, {false, 1014, 0}, "ab"},
      {Fields("ab", 0, 0, 100000, 100001), -1, {false, 1015, 0}, "ab"},
      {Fields("ab", 0, 0, 1, 1), -1, {true, 0, 0}, "AB"},
      // Unique without regard to case; a modified row may keep its own name.
      {Fields("Left_MFCD"), -1, {false, 0, 227}, "LEFT_MFCD"},
      {Fields("left_mfcd"), 0, {true, 0, 0}, "LEFT_MFCD"},
      {Fields("left_mfcd"), 1, {false, 0, 227}, "LEFT_MFCD"},
  };
  for (const Case& c : cases) {
    ViewportRow fields = c.fields;
    const ValidationResult result = ValidateInput(fields, rows, c.row);
    EXPECT_EQ(result.accepted, c.expected.accepted) << c.fields.name;
    EXPECT_EQ(result.focusField, c.expected.focusField) << c.fields.name;
    EXPECT_EQ(result.messageId, c.expected.messageId) << c.fields.name;
    EXPECT_EQ(fields.name, c.cleaned);
  }
}

TEST(AdvancedOptions, ItemsBecomeRowsAndBackWithTruncation) {
  CustomViewportItem item;
  item.enabled = 1;
  item.name = "LEFT_MFCD";
  item.rect = Rect(10.5, -20.25, 10.5 + 120.7, 300.9);
  const ViewportRow row = RowFromItem(item);
  EXPECT_EQ(row, (ViewportRow{true, "LEFT_MFCD", 10, -20, 120, 321}));
  const CustomViewportItem back = ItemFromRow(row);
  EXPECT_EQ(back.rect, Rect(10, -20, 130, 301));
  EXPECT_EQ(back.enabled, 1);

  ViewportRow off = Fields(std::string(255, 'N'));
  off.enabled = false;
  const std::vector<CustomViewportItem> items = ItemsFromRows({off, Fields("B2")});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, std::string(255, 'N'));
  EXPECT_EQ(items[0].enabled, 0);
  EXPECT_EQ(items[1].name, "B2");
  EXPECT_TRUE(ItemsFromRows({}).empty());
  // A longer name (never made by the dialog) is cut to the field's 255 characters.
  EXPECT_EQ(ItemFromRow(Fields(std::string(300, 'Z'))).name.size(), 255u);
}

TEST(AdvancedOptions, EnabledTextReadBackInEitherLanguage) {
  EXPECT_TRUE(EnabledFromText("TRUE", "TRUE"));
  EXPECT_FALSE(EnabledFromText("FALSE", "TRUE"));
  EXPECT_FALSE(EnabledFromText("true", "TRUE"));
  EXPECT_TRUE(EnabledFromText("\xEC\xB0\xB8", "\xEC\xB0\xB8"));           // 참
  EXPECT_FALSE(EnabledFromText("\xEA\xB1\xB0\xEC\xA7\x93", "\xEC\xB0\xB8"));  // 거짓
}

TEST(AdvancedOptions, UpDownStepsAndClamps) {
  struct Case {
    std::string text;
    int delta;
    int least;
    int most;
    int expected;
  };
  const Case cases[] = {
      {"5", -1, -100000, 100000, 6},       {"5", 1, -100000, 100000, 4},
      {"100000", -1, -100000, 100000, 100000}, {"-100000", 1, -100000, 100000, -100000},
      {"1", 1, 1, 100000, 1},              {"abc", -1, -100000, 100000, 1},
      {"  -12xyz", -1, -100000, 100000, -11}, {"99999999999", -1, 1, 100000, 100000},
      {"", 1, 1, 100000, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(StepField(c.text, c.delta, c.least, c.most), c.expected) << c.text;
}

TEST(AdvancedOptions, FindRowByNameIgnoresCase) {
  const std::vector<ViewportRow> rows = {Fields("AA"), Fields("BB")};
  EXPECT_EQ(FindListRowByName(rows, "bb"), 1);
  EXPECT_EQ(FindListRowByName(rows, "CC"), -1);
}

// --- installation picker -------------------------------------------------------------------------------------

TEST(Selector, KindNames) {
  EXPECT_EQ(InstallationKindName(InstallationKind::kUninstallList), "DCS World");
  EXPECT_EQ(InstallationKindName(InstallationKind::kSteam), "Steam");
  EXPECT_EQ(InstallationKindName(InstallationKind::kAdded), "Manual");
  EXPECT_EQ(InstallationKindName(static_cast<InstallationKind>(7)), "DCS World");
}

TEST(Selector, OkOnlyWhileATileIsSelected) {
  SelectorState state;
  EXPECT_EQ(state.Result(), -1);
  EXPECT_FALSE(state.OkEnabled());
  state.Filled(0);
  EXPECT_FALSE(state.OkEnabled());
  state.Filled(2);
  EXPECT_EQ(state.Result(), 0);
  EXPECT_TRUE(state.OkEnabled());
  // A click on the second tile: the first loses its selection, then the second gains it.
  state.ItemChanged(0, false);
  EXPECT_FALSE(state.OkEnabled());
  state.ItemChanged(1, true);
  EXPECT_TRUE(state.OkEnabled());
  EXPECT_EQ(state.Result(), 1);
  // A click on empty space.
  state.ItemChanged(1, false);
  EXPECT_FALSE(state.OkEnabled());
}

// --- string table ---------------------------------------------------------------------------------------------

// The ids of every text the four dialogs and the export-settings click load, with the text of each language block
// of resources/strings.rc (a block starts at a LANGUAGE line).
std::vector<std::map<int, std::string>> StringTableBlocks() {
  std::ifstream in(std::filesystem::path(KESTRUNE_SOURCE_DIR) / "resources" / "strings.rc");
  std::vector<std::map<int, std::string>> blocks;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("LANGUAGE", 0) == 0) {
      blocks.emplace_back();
      continue;
    }
    std::istringstream fields(line);
    int id = 0;
    if (blocks.empty() || !(fields >> id)) continue;
    std::string text;
    std::getline(fields, text);
    blocks.back()[id] = text;
  }
  return blocks;
}

TEST(SetupDialogStrings, EveryTextExistsInEnglishAndKorean) {
  const auto blocks = StringTableBlocks();
  ASSERT_GE(blocks.size(), 2u);
  const std::map<int, std::string>& english = blocks[0];
  const std::map<int, std::string>& korean = blocks[1];
  std::vector<int> ids = {137, 185, 186, 187, 240, 241, 242};
  for (int id = 172; id <= 180; ++id) ids.push_back(id);
  for (int id = 190; id <= 229; ++id) {
    if (id != 198 && id != 200 && id != 201 && id != 204 && id != 205 && id != 209 && id != 213) ids.push_back(id);
  }
  for (const int id : ids) {
    ASSERT_TRUE(english.count(id)) << id;
    ASSERT_TRUE(korean.count(id)) << id;
    EXPECT_GT(english.at(id).size(), 2u) << id;
    EXPECT_GT(korean.at(id).size(), 2u) << id;
  }
  // Texts that are words in Korean, not the English ones copied.
  for (const int id :
       {172, 173, 177, 185, 190, 191, 194, 195, 196, 199, 202, 210, 212, 221, 222, 226, 227, 229, 240, 241, 242}) {
    EXPECT_NE(english.at(id), korean.at(id)) << id;
  }
  // The export settings' problem texts take their list of paths at their one "%s".
  for (const int id : {240, 241, 242}) {
    for (const std::map<int, std::string>* block : {&english, &korean}) {
      const std::string& text = block->at(id);
      EXPECT_NE(text.find("%s"), std::string::npos) << id;
      EXPECT_EQ(text.find("%s"), text.rfind("%s")) << id;
    }
  }
}

}  // namespace
}  // namespace kestrune
