// The main window's system menu, language switch and notification-area icon, driven from outside Kestrune.exe
// under wine with Xvfb: the probe posts the commands a user's clicks would send and reads the window's lists and
// captions across the process boundary.
#include <windows.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/program_test_win32.h"

namespace kestrune::probe {
namespace {

constexpr wchar_t kLanguageKey[] = L"Software\\Trovanel\\Kestrune\\LANGUAGE";

// The window's own messages and commands.
constexpr UINT kTrayNotify = WM_USER + 3;
constexpr WPARAM kTrayIconId = 10801024;
constexpr WPARAM kSelectKorean = 0x9000;
constexpr WPARAM kSelectEnglish = 0x9001;
// Where a click on the minimise button happens, as WM_SYSCOMMAND carries it (any non-zero point).
constexpr LPARAM kClickPoint = MAKELPARAM(400, 12);

using Rows = std::vector<std::vector<std::wstring>>;
using Texts = std::vector<std::wstring>;

void SetLanguageProfile(DWORD value) {
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kLanguageKey, L"MENU", REG_DWORD, &value, sizeof value);
}

std::optional<DWORD> LanguageProfile() {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CURRENT_USER, kLanguageKey, L"MENU", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

// The texts the window shows in one language: column titles and captions (the string table's entries), and the
// status rows the checklist writes on this machine, with "Plane type" on row 7 while no plane is known.
struct LanguageTexts {
  Texts statusColumns, adapterColumns, clientColumns, installedColumns;
  std::wstring statusLabel, adapterLabel, installedLabel, manualInput, clientLabel, publicIp;
  std::wstring firewallItem, firewallDescription;
  Texts simulatorLinkRow, planeTypeRow;
  std::wstring clientServerItem;
};

const LanguageTexts kEnglish = {
    {L"Item", L"Status", L"Description"},
    {L"Name", L"Address", L"Port"},
    {L"Type", L"Address", L"Port"},
    {L"Saved Games", L"Installed Path"},
    L"Kestrune - Steam products are supported. (Help : F1)",
    L"Network Adapters",
    L"Installed Games",
    L"Manual input",
    L"Remote client status",
    L"Check Public IP",
    L"Firewall",
    L"Check 'Windows firewall' and open.",
    {L"DCS Com-Server", L"Success", L"DCS Com-server open success"},
    {L"Plane type", L"N/A", L"Unknown"},
    L"Mobile Com-Server",
};

const LanguageTexts kKorean = {
    {L"항목", L"상태", L"설명"},
    {L"이름", L"주소", L"포트"},
    {L"타입", L"주소", L"포트"},
    {L"게임 저장 경로", L"게임 설치 경로"},
    L"Kestrune - steam 버전 지원 ( 도움말 : F1 )",
    L"랜 카드",
    L"설치된 게임",
    L"경로 수동 추가",
    L"원격 접속 모바일 클라이언트",
    L"공인 IP 확인",
    L"방화벽",
    L"'윈도우 방화벽' 상태 확인",
    {L"서버 통신", L"성공", L"서버 통신 연결 성공"},
    {L"비행기 종류", L"실패", L"Unknown"},
    L"모바일 통신",
};

// The status rows show the language's texts from the firewall row to the plane-type row.
bool RowsIn(const LanguageTexts& language, const Rows& rows) {
  return rows.size() >= 9 && rows[0][0] == language.firewallItem && rows[0][2] == language.firewallDescription &&
         rows[2] == language.simulatorLinkRow && rows[3][0] == language.clientServerItem &&
         rows[7] == language.planeTypeRow;
}

void ExpectLabelsIn(const LanguageTexts& language, HWND main) {
  EXPECT_EQ(ReadColumnTitles(::GetDlgItem(main, 1000), 3), language.statusColumns);
  EXPECT_EQ(ReadColumnTitles(::GetDlgItem(main, 1001), 3), language.adapterColumns);
  EXPECT_EQ(ReadColumnTitles(::GetDlgItem(main, 1003), 3), language.clientColumns);
  EXPECT_EQ(ReadColumnTitles(::GetDlgItem(main, 1004), 2), language.installedColumns);
  EXPECT_EQ(TextOf(::GetDlgItem(main, 1002)), language.statusLabel);
  EXPECT_EQ(TextOf(::GetDlgItem(main, 1059)), language.adapterLabel);
  EXPECT_EQ(TextOf(::GetDlgItem(main, 1061)), language.installedLabel);
  EXPECT_EQ(TextOf(::GetDlgItem(main, 1071)), language.manualInput);
  EXPECT_EQ(TextOf(::GetDlgItem(main, 1062)), language.clientLabel);
  EXPECT_EQ(TextOf(::GetDlgItem(main, 1053)), language.publicIp);
}

class KestruneMenus : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetLanguageProfile(0);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    SetLanguageProfile(0);
  }

  // The system menu's Close (with the system's low bits set, which must not matter), then the exit question.
  static HWND AskToClose(const Program& program, HWND main, const wchar_t* question) {
    ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE | 3, 0);
    return WaitForMessageBox(program.id, question, kWaitMs);
  }
};

TEST_F(KestruneMenus, LanguageCommandsRelabelTheWindowAndRewriteTheStatusRows) {
  Program program;
  const HWND main = StartToMainWindow(program);
  ASSERT_NE(main, nullptr);
  const HWND status = ::GetDlgItem(main, 1000);
  Rows rows;
  ASSERT_TRUE(WaitUntil([&] { return (rows = ReadListView(status, 3)).size() >= 9; }, kWaitMs));
  EXPECT_EQ(rows[0][0], kEnglish.firewallItem);
  ExpectLabelsIn(kEnglish, main);
  const HWND adapterList = ::GetDlgItem(main, 1001);
  const Rows adapters = ReadListView(adapterList, 2);

  ::PostMessageW(main, WM_SYSCOMMAND, kSelectKorean, 0);
  EXPECT_TRUE(WaitUntil([&] { return RowsIn(kKorean, rows = ReadListView(status, 3)); }, kWaitMs))
      << (rows.size() > 7 ? rows[7][0] + L" / " + rows[0][0] : L"too few rows");
  ExpectLabelsIn(kKorean, main);
  EXPECT_EQ(LanguageProfile(), std::optional<DWORD>(1));

  // The exit question now comes in Korean.
  const HWND koreanQuestion = AskToClose(program, main, L"응용 프로그램을 종료 하시겠습니까?");
  ASSERT_NE(koreanQuestion, nullptr);
  EXPECT_EQ(TextOf(koreanQuestion), L"경고");
  Click(koreanQuestion, IDCANCEL);
  EXPECT_FALSE(WaitForExit(program, 500).has_value());

  ::PostMessageW(main, WM_SYSCOMMAND, kSelectEnglish, 0);
  EXPECT_TRUE(WaitUntil([&] { return RowsIn(kEnglish, rows = ReadListView(status, 3)); }, kWaitMs));
  ExpectLabelsIn(kEnglish, main);
  EXPECT_EQ(LanguageProfile(), std::optional<DWORD>(0));

  // The checklist's re-runs add no adapter row twice.
  EXPECT_EQ(ReadListView(adapterList, 2), adapters);

  const HWND question = AskToClose(program, main, L"Are you sure you want to exit?");
  ASSERT_NE(question, nullptr);
  Click(question, IDOK);
  EXPECT_TRUE(WaitForExit(program, kWaitMs).has_value());
}

TEST_F(KestruneMenus, StartsInTheLanguageOfTheProfile) {
  SetLanguageProfile(1);
  Program program;
  const HWND main = StartToMainWindow(program, L"설치된 게임을 찾을 수 없습니다");
  ASSERT_NE(main, nullptr);
  ExpectLabelsIn(kKorean, main);
  const HWND status = ::GetDlgItem(main, 1000);
  Rows rows;
  EXPECT_TRUE(WaitUntil(
      [&] {
        rows = ReadListView(status, 3);
        return rows.size() >= 9 && rows[0][0] == kKorean.firewallItem && rows[2] == kKorean.simulatorLinkRow;
      },
      kWaitMs));

  const HWND question = AskToClose(program, main, L"응용 프로그램을 종료 하시겠습니까?");
  ASSERT_NE(question, nullptr);
  Click(question, IDOK);
  EXPECT_TRUE(WaitForExit(program, kWaitMs).has_value());
}

TEST_F(KestruneMenus, TrayIconDoubleClickBringsBackAHiddenOrMinimisedWindow) {
  Program program;
  const HWND main = StartToMainWindow(program);
  ASSERT_NE(main, nullptr);
  const auto doubleClickIcon = [&] { ::PostMessageW(main, kTrayNotify, kTrayIconId, WM_LBUTTONDBLCLK); };
  const auto shownAndRestored = [&] { return ::IsWindowVisible(main) && !::IsIconic(main); };

  // A click on the minimise button hides the window: only the icon remains.
  ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, kClickPoint);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(main); }, kWaitMs));
  // Other mouse messages of the icon leave it hidden.
  ::PostMessageW(main, kTrayNotify, kTrayIconId, WM_LBUTTONDOWN);
  ::PostMessageW(main, kTrayNotify, kTrayIconId, WM_MOUSEMOVE);
  EXPECT_FALSE(WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }, 500));
  doubleClickIcon();
  EXPECT_TRUE(WaitUntil(shownAndRestored, kWaitMs));

  // Minimised without a click (keyboard or program): an ordinary minimised window, which the icon restores too.
  ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(main) != FALSE; }, kWaitMs));
  EXPECT_TRUE(::IsWindowVisible(main));
  doubleClickIcon();
  EXPECT_TRUE(WaitUntil(shownAndRestored, kWaitMs));

  // Close asks first; Cancel keeps the window, OK ends the program.
  HWND question = AskToClose(program, main, L"Are you sure you want to exit?");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(TextOf(question), L"Warning");
  Click(question, IDCANCEL);
  EXPECT_FALSE(WaitForExit(program, 500).has_value());
  EXPECT_TRUE(::IsWindowVisible(main));
  question = AskToClose(program, main, L"Are you sure you want to exit?");
  ASSERT_NE(question, nullptr);
  Click(question, IDOK);
  EXPECT_TRUE(WaitForExit(program, kWaitMs).has_value());
}

TEST_F(KestruneMenus, TrayMenuOpensTheWindowAndExitsWithoutAsking) {
  Program program;
  const HWND main = StartToMainWindow(program);
  ASSERT_NE(main, nullptr);
  // The icon's menu, chosen with the keyboard: "Open", a separator, "Exit".
  const auto chooseFromTrayMenu = [&](std::initializer_list<UINT> keys) {
    ::PostMessageW(main, kTrayNotify, kTrayIconId, WM_RBUTTONDOWN);
    const HWND menu = WaitForWindow(
        program.id, [](HWND w) { return ClassOf(w) == L"#32768" && ::IsWindowVisible(w); }, kWaitMs);
    if (menu == nullptr) return false;
    for (UINT key : keys) PostKey(menu, key);
    return true;
  };

  ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, kClickPoint);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(main); }, kWaitMs));
  ASSERT_TRUE(chooseFromTrayMenu({VK_DOWN, VK_RETURN}));
  EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(main) && !::IsIconic(main); }, kWaitMs));

  ASSERT_TRUE(chooseFromTrayMenu({VK_DOWN, VK_DOWN, VK_RETURN}));
  EXPECT_TRUE(WaitForExit(program, kWaitMs).has_value());
}

}  // namespace
}  // namespace kestrune::probe
