// The export settings through Kestrune.exe with stand-in installations, driven from outside under wine with Xvfb:
// the gear opens the dialog (after the installation picker when there are two installations), a drag on the
// canvas changes the panel list, OK writes the simulator files of the chosen installation and Cancel writes
// nothing, the restart notice follows while the simulator's window is open, and "Restore to original
// 'options.lua'" asks which installation.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "simsetup/filesystem_win32.h"
#include "simsetup/platform_win32.h"
#include "support/program_test_win32.h"
#include "support/standin_installation_win32.h"
#include "tools/simtree/simtree.h"

namespace kestrune::probe {
namespace {

constexpr int kStatusList = 1000;
constexpr int kPanelList = 1001;
constexpr int kCanvas = 4660;
constexpr int kSetupOk = 1004;
constexpr UINT kRestoreOptionsCommand = 0x9002;
constexpr wchar_t kManualPathKey[] = L"Software\\Trovanel\\Kestrune\\ManualPath";
constexpr char kLoadingLine[] =
    "local pllfs=require('lfs'); dofile(pllfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])";

using Rows = std::vector<std::vector<std::wstring>>;

// "(left, top) - (width X height)" of a panel-list cell, as numbers.
struct PanelRect {
  long left = 0, top = 0, width = 0, height = 0;
};
std::optional<PanelRect> ParsePanelRect(const std::wstring& text) {
  PanelRect r;
  if (std::swscanf(text.c_str(), L"(%ld, %ld) - (%ld X %ld)", &r.left, &r.top, &r.width, &r.height) != 4) {
    return std::nullopt;
  }
  return r;
}

// The canvas's client rectangle of the MFCD area: the bounds of its outline colour (200, 200, 100) on screen.
std::optional<RECT> FindMfcdArea(HWND canvas) {
  RECT window{};
  ::GetClientRect(canvas, &window);
  const int width = window.right;
  const int height = window.bottom;
  POINT origin{0, 0};
  ::ClientToScreen(canvas, &origin);
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  std::optional<RECT> found;
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (int y = 0; y < height && pixels != nullptr; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[y * width + x] & 0xFFFFFF) != 0xC8C864) continue;  // 0xRRGGBB
      if (!found) found = RECT{x, y, x, y};
      found->left = std::min<LONG>(found->left, x);
      found->top = std::min<LONG>(found->top, y);
      found->right = std::max<LONG>(found->right, x);
      found->bottom = std::max<LONG>(found->bottom, y);
    }
  }
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return found;
}

// Waits until the messages posted to a dialog before this call have been handled: its OK button, pushed by a
// message posted last to the same thread, shows as pushed only then.
bool PostedMessagesHandled(HWND dialog) {
  const HWND ok = ::GetDlgItem(dialog, IDOK);
  ::PostMessageW(ok, BM_SETSTATE, TRUE, 0);
  const bool handled = WaitUntil([&] { return (::SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }, kWaitMs);
  ::SendMessageW(ok, BM_SETSTATE, FALSE, 0);
  return handled;
}

class ExportSettingsWindow : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetProfileText(L"Settings", L"Serial", L"Off");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kManualPathKey);
  }
  void TearDown() override {
    ProgramTest::TearDown();  // the program has ended and put the simulator's files back
    for (const StandInInstallation& standIn : standIns_) RemoveStandInInstallation(standIn);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kManualPathKey);
  }

  // Stand-in installations registered as folders the user added earlier, in this order.
  bool MakeInstallations(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string variant = "export" + std::to_string(i + 1);
      auto standIn = BuildStandInInstallation("KestruneExportInstall" + std::to_string(i + 1), variant);
      if (!standIn) return false;
      SetProfileText(L"ManualPath", (L"170000000" + std::to_wstring(i)).c_str(), Widen(standIn->tree.installFolder));
      standIns_.push_back(*standIn);
    }
    return true;
  }

  // The main window once the checklist's installation pass has run.
  HWND StartReady() {
    const HWND main = StartWithInstallationToMainWindow();
    return main != nullptr && WaitForInstallationPass(main) ? main : nullptr;
  }
  static bool WaitForInstallationPass(HWND main) {
    return WaitUntil(
        [&] {
          const Rows rows = ReadListView(::GetDlgItem(main, kStatusList), 3);
          return rows.size() > 6 && rows[6][2] == L"Custom script is ready for use.";
        },
        kWaitMs);
  }

  // A click on the gear as the user makes it: the pointer over it first (the window's hover state), then the
  // button.
  static void ClickGear(HWND main) {
    POINT gear{25, 26};
    ::ClientToScreen(main, &gear);
    ::SetCursorPos(gear.x, gear.y);
    ::SendMessageW(main, WM_SETCURSOR, reinterpret_cast<WPARAM>(main), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ::PostMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 26));
    ::PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(25, 26));
  }

  HWND OpenExportSettings(HWND main) const {
    ClickGear(main);
    return WaitForDialog(program_.id, L"Export setting", kWaitMs);
  }

  // Drags the MFCD area 40 canvas pixels to the left; true once the panel list shows the move.
  static bool DragMfcdArea(HWND dialog) {
    const HWND canvas = ::GetDlgItem(dialog, kCanvas);
    const HWND panel = ::GetDlgItem(dialog, kPanelList);
    const Rows before = ReadListView(panel, 2);
    std::optional<RECT> area;
    if (!WaitUntil([&] { return (area = FindMfcdArea(canvas)).has_value(); }, kWaitMs)) return false;
    const int x = (area->left + area->right) / 2;
    const int y = (area->top + area->bottom) / 2 + 5;
    ::PostMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 20, y));
    ::PostMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 40, y));
    ::PostMessageW(canvas, WM_LBUTTONUP, 0, MAKELPARAM(x - 40, y));
    return WaitUntil([&] { return ReadListView(panel, 2) != before; }, kWaitMs);
  }

  static bool WaitForGone(HWND window) { return WaitUntil([&] { return ::IsWindow(window) == FALSE; }, kWaitMs); }

  std::vector<StandInInstallation> standIns_;
};

TEST_F(ExportSettingsWindow, GearOpensTheDialogAndOkWritesTheSimulatorFiles) {
  ASSERT_TRUE(MakeInstallations(1));
  const HWND main = StartReady();
  ASSERT_NE(main, nullptr);
  const StandInInstallation& standIn = standIns_[0];

  const HWND dialog = OpenExportSettings(main);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(DragMfcdArea(dialog));
  const Rows panel = ReadListView(::GetDlgItem(dialog, kPanelList), 2);
  ASSERT_EQ(panel.size(), 5u);
  const auto simulator = ParsePanelRect(panel[0][1]);
  const auto mfcd1 = ParsePanelRect(panel[2][1]);
  ASSERT_TRUE(simulator && mfcd1);
  ASSERT_TRUE(Click(dialog, kSetupOk));
  ASSERT_TRUE(WaitForGone(dialog));

  // The OK branch writes the monitor-setup Lua file, then the monitor data file (which the installation pass at start
  // does not write), then options.lua: once the data file is there the Lua file is the new one.
  // The monitor data file: its marker, then the layout block with its size field 100.
  std::string data;
  ASSERT_TRUE(WaitUntil([&] { return (data = ReadWholeFile(standIn.MonitorDataPath())).size() >= 348u; }, kWaitMs))
      << data.size() << " bytes";
  EXPECT_EQ(data.substr(0, 24), "Tuvo DCS Monitor Script#");
  EXPECT_EQ(data.substr(24, 4), std::string("\x64\0\0\0", 4));

  // The monitor-setup Lua file places MFCD 1 where the panel list showed it, relative to the simulator area
  // (whole pixels; the list rounds where the file truncates, so each may differ by one).
  const std::string lua = ReadWholeFile(standIn.MonitorLuaPath());
  long x = 0, y = 0, width = 0, height = 0;
  const size_t block = lua.find("LEFT_MFCD =\n{\n");
  ASSERT_NE(block, std::string::npos) << lua;
  ASSERT_EQ(std::sscanf(lua.c_str() + block, "LEFT_MFCD =\n{\n    x = %ld;\n    y = %ld;\n    width = %ld;\n    height = %ld;",
                        &x, &y, &width, &height),
            4)
      << lua.substr(block, 120);
  EXPECT_LE(std::labs(x - (mfcd1->left - simulator->left)), 1);
  EXPECT_LE(std::labs(y - (mfcd1->top - simulator->top)), 1);
  EXPECT_LE(std::labs(width - mfcd1->width), 1);
  EXPECT_LE(std::labs(height - mfcd1->height), 1);

  // options.lua has the simulator area's size; Export.lua loads the export script first.
  const std::string widthLine = "[\"width\"] = " + std::to_string(simulator->width) + ",";
  std::string options;
  EXPECT_TRUE(WaitUntil(
      [&] { return (options = ReadWholeFile(standIn.tree.optionsPath)).find(widthLine) != std::string::npos; }, kWaitMs))
      << options;
  EXPECT_NE(options.find("[\"height\"] = " + std::to_string(simulator->height) + ","), std::string::npos);
  EXPECT_EQ(ReadWholeFile(standIn.ExportLuaPath()).rfind(kLoadingLine, 0), 0u);

  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

TEST_F(ExportSettingsWindow, CancelWritesNothing) {
  ASSERT_TRUE(MakeInstallations(1));
  const HWND main = StartReady();
  ASSERT_NE(main, nullptr);
  const StandInInstallation& standIn = standIns_[0];
  const std::vector<std::string> files = {standIn.MonitorLuaPath(), standIn.MonitorDataPath(), standIn.tree.optionsPath,
                                          standIn.ExportLuaPath(), standIn.tree.viewportHandlingPath};
  std::vector<std::string> before;
  for (const std::string& file : files) before.push_back(ReadWholeFile(file));

  const HWND dialog = OpenExportSettings(main);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(DragMfcdArea(dialog));
  ASSERT_TRUE(Click(dialog, IDCANCEL));
  ASSERT_TRUE(WaitForGone(dialog));
  ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(main) != FALSE; }, kWaitMs));
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadWholeFile(files[i]), before[i]) << files[i];

  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

TEST_F(ExportSettingsWindow, WithTwoInstallationsThePickerComesFirstAndItsCancelEndsEverything) {
  ASSERT_TRUE(MakeInstallations(2));
  const HWND main = StartReady();
  ASSERT_NE(main, nullptr);
  ClickGear(main);
  const HWND picker = WaitForDialog(program_.id, L"Select installed games", kWaitMs);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(WaitForDialog(program_.id, L"Export setting", 0), nullptr);
  const Rows tiles = ReadListView(::GetDlgItem(picker, 1000), 3);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0], (std::vector<std::wstring>{L"Manual", Widen(standIns_[0].variantFolder),
                                                 Widen(standIns_[0].tree.installFolder)}));
  ASSERT_TRUE(Click(picker, IDCANCEL));
  ASSERT_TRUE(WaitForGone(picker));
  ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(main) != FALSE; }, kWaitMs));
  EXPECT_EQ(WaitForDialog(program_.id, L"Export setting", 0), nullptr);

  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

TEST_F(ExportSettingsWindow, RestoreOriginalOptionsAsksWhichInstallation) {
  ASSERT_TRUE(MakeInstallations(2));
  const HWND main = StartReady();
  ASSERT_NE(main, nullptr);
  const std::string firstBackup = ReadWholeFile(standIns_[0].OptionsBackupPath());
  ::PostMessageW(main, WM_SYSCOMMAND, kRestoreOptionsCommand, 0);
  const HWND picker = WaitForDialog(program_.id, L"Select installed games", kWaitMs);
  ASSERT_NE(picker, nullptr);
  PostKey(::GetDlgItem(picker, 1000), VK_DOWN);  // the second installation
  ASSERT_TRUE(Click(picker, IDOK));
  const HWND question = WaitForMessageBox(program_.id, L"Do you want to restore the original 'options.lua' file?", kWaitMs);
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(Click(question, IDOK));
  std::ifstream defaults(std::filesystem::path(KESTRUNE_SOURCE_DIR) / "resources" / "default_options.lua",
                         std::ios::binary);
  std::stringstream expected;
  expected << defaults.rdbuf();
  EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(standIns_[1].OptionsBackupPath()) == expected.str(); }, kWaitMs));
  EXPECT_EQ(ReadWholeFile(standIns_[0].OptionsBackupPath()), firstBackup);

  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

TEST_F(ExportSettingsWindow, RestartNoticeWhileTheSimulatorWindowIsOpen) {
  ASSERT_TRUE(MakeInstallations(1));
  auto simulator = Start(kSimulatorStandIn, L"--window 0,0,800,600");
  ASSERT_TRUE(simulator.has_value());
  started_.push_back(*simulator);
  ASSERT_TRUE(WaitUntil([] { return ::FindWindowW(nullptr, L"Digital Combat Simulator") != nullptr; }, kWaitMs));

  // At start: the notice comes before the main window, and only its OK ends it.
  auto started = Start(kProgram);
  ASSERT_TRUE(started.has_value());
  program_ = *started;
  started_.push_back(program_);
  HWND notice = WaitForDialog(program_.id, L"Change setting", kWaitMs);
  ASSERT_NE(notice, nullptr);
  PostKey(notice, VK_ESCAPE);
  ::PostMessageW(notice, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(PostedMessagesHandled(notice));
  EXPECT_TRUE(::IsWindowVisible(notice));
  EXPECT_EQ(WaitForMainWindow(program_.id, 0), nullptr);
  ASSERT_TRUE(Click(notice, IDOK));
  const HWND main = WaitForMainWindow(program_.id, kWaitMs);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForInstallationPass(main));

  // After OK in the export settings.
  const HWND dialog = OpenExportSettings(main);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Click(dialog, kSetupOk));
  notice = WaitForDialog(program_.id, L"Change setting", kWaitMs);
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(Click(notice, IDOK));
  ASSERT_TRUE(WaitForGone(notice));

  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace kestrune::probe
