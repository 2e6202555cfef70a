// Simulator-window placement: the frame arithmetic, the CAPTION_LESS profile values and the once-a-second step.
#include "simsetup/window_placement.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestrune {
namespace {

CFloatRect Rect(double l, double t, double r, double b) { return CFloatRect().SetRect(l, t, r, b); }

// One window, kept as the system would: a caption flag, a window rectangle and a client rectangle.
class FakeWindows final : public IGameWindowSystem {
 public:
  WindowId FindGameWindow() override { return present ? id : 0; }
  bool GetWindowRectF(WindowId, CFloatRect& rect) override {
    rect = window;
    return rectsReadable;
  }
  bool GetClientRectF(WindowId, CFloatRect& rect) override {
    rect = Rect(0, 0, client.Width(), client.Height());
    return rectsReadable;
  }
  bool HasCaption(WindowId) override { return caption; }
  bool IsWindowResponsive(WindowId) override { return responsive; }
  void SetCaptionStyle(WindowId, bool on) override { caption = on; }
  void MoveWindow(WindowId, const WindowMove& move) override {
    moves.push_back(move);
    window = Rect(move.x, move.y, move.x + move.width, move.y + move.height);
  }

  WindowId id = 0x1234567890ull;
  bool present = true;
  bool caption = true;
  bool responsive = true;
  bool rectsReadable = true;
  CFloatRect window = Rect(100, 50, 2036, 1169);  // 1936 x 1119
  CFloatRect client = Rect(0, 0, 1920, 1080);
  std::vector<WindowMove> moves;
};

class FakeProfile final : public IProfileStore {
 public:
  std::string GetString(std::string_view section, std::string_view name, std::string_view fallback) override {
    const auto it = values.find(Key(section, name));
    return it == values.end() ? std::string(fallback) : it->second;
  }
  bool WriteString(std::string_view section, std::string_view name, std::string_view value) override {
    values[Key(section, name)] = std::string(value);
    return true;
  }
  int GetInt(std::string_view section, std::string_view name, int fallback) override {
    const auto it = values.find(Key(section, name));
    return it == values.end() ? fallback : std::stoi(it->second);
  }
  bool WriteInt(std::string_view section, std::string_view name, int value) override {
    values[Key(section, name)] = std::to_string(value);
    return true;
  }
  static std::string Key(std::string_view section, std::string_view name) {
    return std::string(section) + "\\" + std::string(name);
  }
  std::map<std::string, std::string> values;
};

TEST(PlacementArithmetic, A1936By1119WindowWithA1920By1080ClientAndBack) {
  const CFloatRect window = Rect(100, 50, 2036, 1169);
  const CFloatRect client = Rect(0, 0, 1920, 1080);
  const CaptionFrame frame = MeasureCaptionFrame(client, window);
  EXPECT_EQ(frame, (CaptionFrame{8, 31}));
  const WindowMove without = CaptionLessMove(client, window, frame);
  EXPECT_EQ(without, (WindowMove{108, 81, 1920, 1080}));
  EXPECT_EQ(CaptionRestoreMove(Rect(108, 81, 2028, 1161), frame), (WindowMove{100, 50, 1936, 1119}));
}

TEST(PlacementArithmetic, AreaIsTruncatedAndAWindowInPlaceIsNotMoved) {
  EXPECT_EQ(MoveOntoArea(Rect(0.9, 10.5, 1280.7, 1034.2), Rect(5, 5, 100, 100)),
            (WindowMove{0, 10, 1280, 1024}));
  EXPECT_EQ(MoveOntoArea(Rect(0.9, 10.5, 1280.7, 1034.2), Rect(0, 10, 1280, 1034)), std::nullopt);
}

TEST(PlacementArithmetic, HandlesAreUnsigned64BitDecimal) {
  EXPECT_EQ(FormatWindowHandle(0), "0");
  EXPECT_EQ(FormatWindowHandle(0xFFFFFFFFFFFFFFFFull), "18446744073709551615");
}

struct PlacementFixture : ::testing::Test {
  FakeWindows windows;
  FakeProfile profile;
  CGameWindowPlacement placement{windows, profile};
  std::string running = "C:\\Games\\Second\\bin\\DCS.exe";
  std::vector<PlacementCandidate> installations{{"C:\\Games\\First\\bin\\DCS.exe", Rect(0, 0, 1920, 1080), [] {
                                                   return true;
                                                 }}};
  std::function<std::string()> Running() {
    return [this] { return running; };
  }
  int Step(WindowId atStart = 0) { return placement.KeepGameWindowPlaced(atStart, installations, Running()); }
};

TEST_F(PlacementFixture, RemovalKeepsThePictureAndRemembersTheFrame) {
  Step();
  EXPECT_FALSE(windows.caption);
  EXPECT_EQ(windows.moves, (std::vector<WindowMove>{{108, 81, 1920, 1080}}));
  EXPECT_EQ(profile.values["CAPTION_LESS\\HWND"], "78187493520");
  EXPECT_EQ(profile.values["CAPTION_LESS\\X"], "8");
  EXPECT_EQ(profile.values["CAPTION_LESS\\Y"], "31");
}

TEST_F(PlacementFixture, TheNextStepMovesTheWindowOntoTheOnlyInstallationsArea) {
  Step();
  Step();
  ASSERT_EQ(windows.moves.size(), 2u);
  EXPECT_EQ(windows.moves[1], (WindowMove{0, 0, 1920, 1080}));
  Step();
  EXPECT_EQ(windows.moves.size(), 2u);  // in place: not moved again
}

TEST_F(PlacementFixture, WithTwoInstallationsTheRunningOneWithItsLoadingLineIsChosen) {
  installations.push_back({"c:\\games\\second\\BIN\\dcs.exe", Rect(1920, 0, 3200, 1024), [] { return true; }});
  windows.caption = false;
  Step();
  EXPECT_EQ(windows.moves, (std::vector<WindowMove>{{1920, 0, 1280, 1024}}));
}

TEST_F(PlacementFixture, WithTwoInstallationsAndNoLoadingLineTheWindowStays) {
  installations.push_back({"C:\\Games\\Second\\bin\\DCS.exe", Rect(1920, 0, 3200, 1024), [] { return false; }});
  windows.caption = false;
  Step();
  running.clear();  // simulator not running
  installations[1].loadingLinePresent = [] { return true; };
  Step();
  EXPECT_TRUE(windows.moves.empty());
}

TEST_F(PlacementFixture, TheWindowFoundAtStartAndAnUnansweringWindowAreLeftAlone) {
  Step(windows.id);
  windows.responsive = false;
  Step();
  windows.responsive = true;
  windows.rectsReadable = false;
  Step();
  EXPECT_TRUE(windows.caption);
  EXPECT_TRUE(windows.moves.empty());
  EXPECT_TRUE(profile.values.empty());
}

TEST_F(PlacementFixture, ExitRestoresTheCaptionThisServerRemoved) {
  Step();
  const CFloatRect before = Rect(100, 50, 2036, 1169);
  placement.RestoreAtExit();
  EXPECT_TRUE(windows.caption);
  EXPECT_EQ(windows.window, before);
  EXPECT_EQ(profile.values["CAPTION_LESS\\HWND"], "0");
}

TEST_F(PlacementFixture, RestoreWithoutStoredFrameUses8And31) {
  windows.caption = false;
  windows.window = Rect(108, 81, 2028, 1161);
  profile.values["CAPTION_LESS\\HWND"] = FormatWindowHandle(windows.id);
  placement.RestoreAtExit();
  EXPECT_EQ(windows.moves, (std::vector<WindowMove>{{100, 50, 1936, 1119}}));
}

TEST_F(PlacementFixture, AnotherWindowsHandleOrACaptionLeavesTheWindowAsItIs) {
  windows.caption = false;
  profile.values["CAPTION_LESS\\HWND"] = "42";
  placement.RestoreAtExit();
  EXPECT_FALSE(windows.caption);
  EXPECT_EQ(profile.values["CAPTION_LESS\\HWND"], "42");

  windows.caption = true;
  placement.RestoreCaption(windows.id, windows.client, windows.window);
  EXPECT_EQ(profile.values["CAPTION_LESS\\HWND"], "0");
  EXPECT_TRUE(windows.moves.empty());
}

}  // namespace
}  // namespace kestrune
