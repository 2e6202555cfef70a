// The setup dialogs as real modal dialogs under wine. Each runs on the test's thread; a driver thread of the same
// process finds it by its caption, reads its controls, posts clicks, keys and mouse messages as a user would, and
// ends it.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "layout/setup_dialogs_win32.h"
#include "simsetup/filesystem_std.h"
#include "tools/probe/probe_win32.h"
#include "tools/probe/setup_standin_win32.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr DWORD kWaitMs = 10000;

// Runs `show` (a modal dialog) on this thread while `drive` runs on a helper thread. A driver that fails posts
// Cancel to whatever dialog it holds, so a failed test never leaves a dialog waiting.
INT_PTR WithDriver(const std::function<INT_PTR()>& show, const std::function<void()>& drive) {
  std::thread driver(drive);
  const INT_PTR result = show();
  driver.join();
  return result;
}

HWND WaitForDialog(const wchar_t* title) { return probe::WaitForDialog(::GetCurrentProcessId(), title, kWaitMs); }

bool IsEnabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

void SelectRow(HWND list, int item, bool selected) {
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = selected ? (LVIS_SELECTED | LVIS_FOCUSED) : 0;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
}

// Waits until every message posted to the dialog before this call has been handled: a marker icon posted last
// is in place only then.
bool PostedMessagesHandled(HWND dialog) {
  const auto marker = ::LoadIconW(nullptr, IDI_INFORMATION);
  ::PostMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(marker));
  return probe::WaitUntil(
      [&] { return reinterpret_cast<HICON>(::SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0)) == marker; }, kWaitMs);
}

class SetupDialogsWin : public ::testing::Test {
 protected:
  void SetUp() override { ui::SetLanguage(ui::kEnglish); }
  void TearDown() override { ui::SetLanguage(ui::kEnglish); }

  CDCSInstallation& AddInstallation(InstallationKind kind, const std::string& variant, const std::string& folder) {
    records_.push_back(std::make_unique<CDCSInstallation>(*files_, resources_));
    CDCSInstallation& installation = *records_.back();
    probe::SetUpStandIn(installation, kind, variant, folder);
    list_.push_back(&installation);
    return installation;
  }

  std::unique_ptr<IFileSystem> files_ = CreateStdFileSystem();
  probe::NoResources resources_;
  std::vector<std::unique_ptr<CDCSInstallation>> records_;
  InstallationList list_;
};

TEST_F(SetupDialogsWin, PickerShowsTilesAndReturnsThePickedOne) {
  AddInstallation(InstallationKind::kUninstallList, "DCS.openbeta", "C:\\DCS World OpenBeta");
  AddInstallation(InstallationKind::kSteam, "DCS", "C:\\Steam\\DCSWorld");
  AddInstallation(InstallationKind::kAdded, "DCS.server", "D:\\DCS Server");
  CDialogSelector picker(&list_, nullptr);
  const INT_PTR result = WithDriver([&] { return picker.DoModal(); }, [&] {
    const HWND dialog = WaitForDialog(L"Select installed games");
    ASSERT_NE(dialog, nullptr);
    const HWND list = ::GetDlgItem(dialog, 1000);
    const std::vector<std::vector<std::wstring>> expected = {
        {L"DCS World", L"DCS.openbeta", L"C:\\DCS World OpenBeta"},
        {L"Steam", L"DCS", L"C:\\Steam\\DCSWorld"},
        {L"Manual", L"DCS.server", L"D:\\DCS Server"}};
    EXPECT_EQ(probe::ReadListView(list, 3), expected);
    EXPECT_EQ(probe::ReadColumnTitles(list, 3), (std::vector<std::wstring>{L"Is Steam", L"Save Games", L"Install Path ..."}));
    // wine's list view has no tile view: the list stays in its report view there, with the same three columns.
    EXPECT_TRUE(IsEnabled(dialog, IDOK));  // the first tile is selected
    SelectRow(list, -1, false);            // empty space clicked: no tile
    EXPECT_TRUE(probe::WaitUntil([&] { return !IsEnabled(dialog, IDOK); }, kWaitMs));
    SelectRow(list, 1, true);
    EXPECT_TRUE(probe::WaitUntil([&] { return IsEnabled(dialog, IDOK); }, kWaitMs));
    probe::Click(dialog, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(picker.Result(), 1);
}

TEST_F(SetupDialogsWin, PickerWithoutInstallationsEndsAtOnce) {
  CDialogSelector picker(&list_, nullptr);
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
}

TEST_F(SetupDialogsWin, RestartNoticeClosesOnlyThroughOk) {
  CDialogChangeSettings notice(nullptr);
  const INT_PTR result = WithDriver([&] { return notice.DoModal(); }, [&] {
    const HWND dialog = WaitForDialog(L"Change setting");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(probe::TextOf(::GetDlgItem(dialog, 1040)),
              L"Changing this setting will not take effect until you restart the game. \nPlease restart the game.");
    probe::PostKey(::GetDlgItem(dialog, IDOK), VK_ESCAPE);
    ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PostedMessagesHandled(dialog));
    EXPECT_TRUE(::IsWindowVisible(dialog));
    probe::Click(dialog, IDOK);
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(SetupDialogsWin, ExportSettingsFollowsADragAndHandsOverTheLayout) {
  CDCSInstallation& installation = AddInstallation(InstallationKind::kUninstallList, "DCS", "C:\\DCS");
  const CFloatRect mfcdBefore = installation.monitor.layout.mfcdDesktop;
  CDialogSetup dialog(&list_, nullptr, 0);
  const INT_PTR result = WithDriver([&] { return dialog.DoModal(); }, [&] {
    const HWND window = WaitForDialog(L"Export setting");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, 1006)));  // advanced options only in advanced mode
    const HWND panel = ::GetDlgItem(window, 1001);
    const auto before = probe::ReadListView(panel, 2);
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(before[0][0], L"Resolution");
    EXPECT_EQ(before[4], (std::vector<std::wstring>{L"Knee-Board", L"(default position)"}));
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(before[0][1], L"(0, 0) - (" + std::to_wstring(width) + L" X " + std::to_wstring(height) + L")");
    EXPECT_EQ(before[2][1], L"(" + std::to_wstring(width - 426) + L", 0) - (426 X 461)");

    // Drag the MFCD area 60 canvas pixels to the left: mouse messages to the canvas (control 4660).
    const HWND canvas = ::GetDlgItem(window, 4660);
    const IntRect mfcd = dialog.CanvasModel().GetRegionRect(kRegionMfcd).ToCRect();
    const int x = (mfcd.left + mfcd.right) / 2;
    const int y = (mfcd.top + mfcd.bottom) / 2 + 5;  // below the turn corner
    ::PostMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 30, y));
    ::PostMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 60, y));
    ::PostMessageW(canvas, WM_LBUTTONUP, 0, MAKELPARAM(x - 60, y));
    EXPECT_TRUE(probe::WaitUntil([&] { return probe::ReadListView(panel, 2)[2] != before[2]; }, kWaitMs));

    // The kneeboard switched on shows its rectangle at once.
    ::SendMessageW(::GetDlgItem(window, 1070), BM_SETCHECK, BST_CHECKED, 0);
    probe::Click(window, 1070);
    EXPECT_TRUE(probe::WaitUntil([&] { return probe::ReadListView(panel, 2)[4][1] != L"(default position)"; },
                                 kWaitMs));
    probe::Click(window, 1004);
  });
  ASSERT_EQ(result, IDOK);
  const ExportSettingsResult handed = dialog.Result();
  EXPECT_EQ(handed.installationIndex, 0);
  EXPECT_LT(handed.layout.mfcdDesktop.left, mfcdBefore.left);
  EXPECT_EQ(handed.options.kneeboardOn, 1);
  EXPECT_EQ(handed.layout.size, 100);
  EXPECT_EQ(handed.options.size, 220);
}

// The balloon tip control the export-settings dialog owns for its help tour.
HWND TourTipOf(HWND dialog) {
  struct Search {
    HWND owner;
    HWND found;
  } search{dialog, nullptr};
  ::EnumThreadWindows(
      ::GetWindowThreadProcessId(dialog, nullptr),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW && ::GetWindow(window, GW_OWNER) == s->owner &&
            (::GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON) != 0) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring ToolText(HWND tip) {
  wchar_t text[128] = {};
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = text;
  if (::SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) == FALSE) return {};
  return text;
}

// F1 walks the six tips, one at a time; F1 again restarts the tour without a second tip; at its end no tip is left.
TEST_F(SetupDialogsWin, HelpTourShowsOneTipAtATimeAndLeavesNone) {
  AddInstallation(InstallationKind::kUninstallList, "DCS", "C:\\DCS");
  CDialogSetup dialog(&list_, nullptr, 0);
  WithDriver([&] { return dialog.DoModal(); }, [&] {
    const HWND window = WaitForDialog(L"Export setting");
    ASSERT_NE(window, nullptr);
    const HWND tip = TourTipOf(window);
    ASSERT_NE(tip, nullptr);
    const auto tools = [&] { return ::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0); };
    probe::PostKey(window, VK_F1);
    EXPECT_TRUE(probe::WaitUntil([&] { return ToolText(tip) == L"Change resolution height"; }, kWaitMs));
    EXPECT_EQ(tools(), 1);
    probe::PostKey(window, VK_F1);  // restart within the tour
    EXPECT_TRUE(probe::WaitUntil([&] { return ToolText(tip) == L"Change resolution width"; }, kWaitMs));
    EXPECT_EQ(tools(), 1);
    EXPECT_TRUE(probe::WaitUntil([&] { return ToolText(tip) == L"Move MFCD"; }, 15000));
    EXPECT_EQ(tools(), 1);
    EXPECT_TRUE(probe::WaitUntil([&] { return tools() == 0; }, kWaitMs));
    probe::Click(window, IDCANCEL);
  });
}

TEST_F(SetupDialogsWin, CancelledPickerEndsTheExportSettingsUnseen) {
  AddInstallation(InstallationKind::kUninstallList, "DCS", "C:\\A");
  AddInstallation(InstallationKind::kSteam, "DCS.openbeta", "C:\\B");
  CDialogSetup dialog(&list_, nullptr, 1);
  bool exportShown = false;
  const INT_PTR result = WithDriver([&] { return dialog.DoModal(); }, [&] {
    const HWND picker = WaitForDialog(L"Select installed games");
    ASSERT_NE(picker, nullptr);
    exportShown = probe::WaitForDialog(::GetCurrentProcessId(), L"Export setting", 0) != nullptr;
    probe::Click(picker, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(exportShown);
}

// The advanced options in both languages: the enabled words come from the language's string table and are read
// back through the same table at OK.
class AdvancedOptionsWin : public SetupDialogsWin, public ::testing::WithParamInterface<LANGID> {};

TEST_P(AdvancedOptionsWin, AddsCheckedNamesAndRebuildsTheOwnersList) {
  ui::SetLanguage(GetParam());
  const std::wstring trueWord = ui::LoadText(221);
  AddInstallation(InstallationKind::kUninstallList, "DCS", "C:\\DCS");
  CDialogSetup owner(&list_, nullptr, 1);
  CustomViewportItem item;
  item.enabled = 1;
  item.name = "LEFT_MFCD";
  item.rect.SetRect(10.5, 20, 10.5 + 120.7, 120);
  owner.CustomViewports() = {item};
  CDialogAdvancedOptions options(&owner);
  const std::wstring caption = ui::LoadText(210);
  const std::wstring refusal = ui::LoadText(226);  // the driver thread has a language of its own
  const INT_PTR result = WithDriver([&] { return options.DoModal(); }, [&] {
    const HWND dialog = WaitForDialog(caption.c_str());
    ASSERT_NE(dialog, nullptr);
    const HWND list = ::GetDlgItem(dialog, 1001);
    EXPECT_EQ(probe::ReadListView(list, 6),
              (std::vector<std::vector<std::wstring>>{{trueWord, L"LEFT_MFCD", L"10", L"20", L"120", L"100"}}));
    EXPECT_FALSE(IsEnabled(dialog, IDOK));
    ::SetDlgItemTextW(dialog, 1011, L"left mfcd");
    probe::Click(dialog, 1004);
    EXPECT_TRUE(probe::WaitUntil([&] { return probe::ReadListView(list, 6).size() == 2; }, kWaitMs));
    EXPECT_EQ(probe::ReadListView(list, 6)[1][1], L"LEFTMFCD");
    EXPECT_TRUE(IsEnabled(dialog, IDOK));

    // A leading digit would break the monitor-setup Lua file: refused with the message.
    ::SetDlgItemTextW(dialog, 1011, L"1MFCD");
    probe::Click(dialog, 1004);
    const HWND box = probe::WaitForMessageBox(::GetCurrentProcessId(), refusal, kWaitMs);
    ASSERT_NE(box, nullptr);
    probe::Click(box, IDOK);
    EXPECT_TRUE(probe::WaitUntil([&] { return ::IsWindow(box) == FALSE; }, kWaitMs));
    EXPECT_EQ(probe::ReadListView(list, 6).size(), 2u);
    // The up-downs step their edit's number (up on a negative delta) and hold at the bounds: X from 99999 to
    // 100000 and no further, the width from 2 to 1 and no further.
    const auto step = [dialog](int spin, int delta) {
      NMUPDOWN notice{};
      notice.hdr.hwndFrom = ::GetDlgItem(dialog, spin);
      notice.hdr.idFrom = static_cast<UINT_PTR>(spin);
      notice.hdr.code = UDN_DELTAPOS;
      notice.iDelta = delta;
      ::SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(spin), reinterpret_cast<LPARAM>(&notice));
    };
    ::SetDlgItemTextW(dialog, 1012, L"99999");
    step(1074, -1);
    EXPECT_EQ(probe::TextOf(::GetDlgItem(dialog, 1012)), L"100000");
    step(1074, -1);
    EXPECT_EQ(probe::TextOf(::GetDlgItem(dialog, 1012)), L"100000");
    ::SetDlgItemTextW(dialog, 1014, L"2");
    step(1076, 1);
    EXPECT_EQ(probe::TextOf(::GetDlgItem(dialog, 1014)), L"1");
    step(1076, 1);
    EXPECT_EQ(probe::TextOf(::GetDlgItem(dialog, 1014)), L"1");
    probe::Click(dialog, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  ASSERT_EQ(owner.CustomViewports().size(), 2u);
  const CustomViewportItem& first = owner.CustomViewports()[0];
  EXPECT_EQ(first.enabled, 1);
  EXPECT_EQ(first.rect.left, 10.0f);
  EXPECT_EQ(first.rect.right, 130.0f);
  EXPECT_EQ(owner.CustomViewports()[1].name, "LEFTMFCD");
  EXPECT_EQ(owner.CustomViewports()[1].enabled, 1);
}

TEST_F(SetupDialogsWin, AdvancedOptionsModifyKeepsItsNameDeleteAsksAndCancelKeepsTheOwnersList) {
  AddInstallation(InstallationKind::kUninstallList, "DCS", "C:\\DCS");
  CDialogSetup owner(&list_, nullptr, 1);
  CustomViewportItem left;
  left.enabled = 1;
  left.name = "LEFT_MFCD";
  left.rect.SetRect(0, 0, 100, 100);
  CustomViewportItem right = left;
  right.name = "RIGHT_MFCD";
  owner.CustomViewports() = {left, right};
  const std::vector<CustomViewportItem> before = owner.CustomViewports();
  CDialogAdvancedOptions options(&owner);
  const INT_PTR result = WithDriver([&] { return options.DoModal(); }, [&] {
    const HWND dialog = WaitForDialog(L"Advanced options");
    ASSERT_NE(dialog, nullptr);
    const HWND list = ::GetDlgItem(dialog, 1001);
    EXPECT_FALSE(IsEnabled(dialog, 1005));
    SelectRow(list, 0, true);
    EXPECT_TRUE(probe::WaitUntil([&] { return IsEnabled(dialog, 1005) && IsEnabled(dialog, 1006); }, kWaitMs));
    EXPECT_EQ(probe::TextOf(::GetDlgItem(dialog, 1011)), L"LEFT_MFCD");  // the row loaded into the fields
    ::SetDlgItemTextW(dialog, 1011, L"left_mfcd");
    ::SetDlgItemTextW(dialog, 1014, L"250");
    probe::Click(dialog, 1005);
    EXPECT_TRUE(probe::WaitUntil([&] { return probe::ReadListView(list, 6)[0][4] == L"250"; }, kWaitMs));
    EXPECT_EQ(probe::ReadListView(list, 6)[0][1], L"LEFT_MFCD");

    probe::Click(dialog, 1006);
    const HWND question = probe::WaitForMessageBox(::GetCurrentProcessId(), L"Are you sure you want to delete", kWaitMs);
    ASSERT_NE(question, nullptr);
    probe::Click(question, IDOK);
    EXPECT_TRUE(probe::WaitUntil([&] { return probe::ReadListView(list, 6).size() == 1; }, kWaitMs));
    EXPECT_EQ(probe::ReadListView(list, 6)[0][1], L"RIGHT_MFCD");
    EXPECT_FALSE(IsEnabled(dialog, 1005));
    EXPECT_FALSE(IsEnabled(dialog, 1006));
    EXPECT_TRUE(IsEnabled(dialog, IDOK));
    probe::Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(owner.CustomViewports(), before);
}

INSTANTIATE_TEST_SUITE_P(Languages, AdvancedOptionsWin, ::testing::Values(ui::kEnglish, ui::kKorean));

}  // namespace
}  // namespace kestrune
