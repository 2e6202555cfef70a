// Simulator-window placement on a real window: the stand-in DCS.exe's window loses its caption with its picture
// kept in place, is moved onto the simulator area, and gets its caption back, with CAPTION_LESS written and read
// in the registry. The expected numbers come from the stand-in's own rectangles, since wine's frames differ from
// Windows'.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "simsetup/window_placement_win32.h"
#include "tools/probe/probe_win32.h"

namespace kestrune {
namespace {

constexpr wchar_t kStandIn[] = L"" KESTRUNE_BINARY_DIR "/tools/simstandin/DCS.exe";
constexpr wchar_t kTestAppKey[] = L"Software\\Trovanel\\KestrunePlacementTest";
constexpr DWORD kWaitMs = 15000;

RECT WindowRectOf(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

// The client area in screen coordinates: where the picture is.
RECT ClientOnScreen(HWND window) {
  RECT rect{};
  ::GetClientRect(window, &rect);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class PlacementOnStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestAppKey);
    const auto started = probe::Start(kStandIn, L"--window 150,120,1000,700");
    ASSERT_TRUE(started.has_value());
    standIn_ = *started;
    window_ = probe::WaitForWindow(
        standIn_.id, [](HWND hwnd) { return probe::TextOf(hwnd) == L"Digital Combat Simulator"; }, kWaitMs);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    probe::Release(standIn_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestAppKey);
  }

  probe::Program standIn_;
  HWND window_ = nullptr;
  std::unique_ptr<IGameWindowSystem> windows_ = CreateWin32GameWindowSystem();
  std::unique_ptr<IProfileStore> profile_ = CreateRegistryProfileStore(kTestAppKey);
};

TEST_F(PlacementOnStandIn, CaptionRemovedMovedOntoTheAreaAndRestored) {
  CGameWindowPlacement placement(*windows_, *profile_);
  ASSERT_EQ(windows_->FindGameWindow(), ToWindowId(window_));
  ASSERT_TRUE(windows_->HasCaption(ToWindowId(window_)));
  const RECT frameBefore = WindowRectOf(window_);
  const RECT pictureBefore = ClientOnScreen(window_);
  const int sideFrame = ((frameBefore.right - frameBefore.left) - (pictureBefore.right - pictureBefore.left)) / 2;
  const int topFrame =
      (frameBefore.bottom - frameBefore.top) - (pictureBefore.bottom - pictureBefore.top) - sideFrame;
  ASSERT_GT(topFrame, 0);

  const CFloatRect area = CFloatRect().SetRect(300.6, 200.2, 1100.9, 700.5);
  const std::vector<PlacementCandidate> installations{{"C:\\DCS\\bin\\DCS.exe", area, [] { return true; }}};

  // First step: the caption goes, the picture stays where it was.
  placement.KeepGameWindowPlaced(0, installations, {});
  ASSERT_TRUE(probe::WaitUntil([&] { return SameRect(WindowRectOf(window_), pictureBefore); }, kWaitMs))
      << Describe(WindowRectOf(window_)) << " want " << Describe(pictureBefore);
  EXPECT_FALSE(windows_->HasCaption(ToWindowId(window_)));
  EXPECT_TRUE(SameRect(ClientOnScreen(window_), pictureBefore));
  EXPECT_EQ(profile_->GetString("CAPTION_LESS", "HWND", ""), std::to_string(ToWindowId(window_)));
  EXPECT_EQ(profile_->GetInt("CAPTION_LESS", "X", -1), sideFrame);
  EXPECT_EQ(profile_->GetInt("CAPTION_LESS", "Y", -1), topFrame);

  // Second step: onto the simulator area, truncated.
  placement.KeepGameWindowPlaced(0, installations, {});
  const RECT target{300, 200, 1100, 700};
  ASSERT_TRUE(probe::WaitUntil([&] { return SameRect(WindowRectOf(window_), target); }, kWaitMs))
      << Describe(WindowRectOf(window_));

  // The window found at start is never touched.
  const std::vector<PlacementCandidate> elsewhere{{"C:\\DCS\\bin\\DCS.exe", CFloatRect().SetRect(0, 0, 640, 480),
                                                   [] { return true; }}};
  placement.KeepGameWindowPlaced(ToWindowId(window_), elsewhere, {});
  EXPECT_TRUE(SameRect(WindowRectOf(window_), target));

  // At exit the caption comes back around the picture, which stays on the area.
  placement.RestoreAtExit();
  const RECT restored{target.left - sideFrame, target.top - topFrame, target.right + sideFrame,
                      target.bottom + sideFrame};
  ASSERT_TRUE(probe::WaitUntil([&] { return SameRect(WindowRectOf(window_), restored); }, kWaitMs))
      << Describe(WindowRectOf(window_)) << " want " << Describe(restored);
  EXPECT_TRUE(windows_->HasCaption(ToWindowId(window_)));
  EXPECT_TRUE(SameRect(ClientOnScreen(window_), target)) << Describe(ClientOnScreen(window_));
  EXPECT_EQ(profile_->GetString("CAPTION_LESS", "HWND", ""), "0");
}

}  // namespace
}  // namespace kestrune
