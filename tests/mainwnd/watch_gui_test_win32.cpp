// The main window's timer-driven behaviour seen from outside Kestrune.exe under wine with Xvfb: the start-up
// checklist's status rows, the simulator watch following a process named "DCS.exe" (a stand-in that only waits),
// and a second run of the checklist after a language switch that sets nothing up twice.
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/program_test_win32.h"

namespace kestrune::probe {
namespace {

constexpr int kStatusList = 1000;
constexpr int kAdapterList = 1001;
constexpr int kInstalledList = 1004;
constexpr WPARAM kSelectKorean = 0x9000;
constexpr WPARAM kSelectEnglish = 0x9001;

using Row = std::vector<std::wstring>;
using Rows = std::vector<Row>;

const Row kNotRunning = {L"Run Check", L"StandBy", L"DCS not running."};
const Row kWaiting = {L"Run Check", L"Success", L"DCS - waiting..."};

// A folder that passes for a simulator installation: bin\DCS.exe (a copy of the stand-in) and Config.
std::wstring InstallFolder() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"KestruneWatchInstall";
}

void RemoveInstallFolder() {
  const std::wstring folder = InstallFolder();
  ::DeleteFileW((folder + L"\\bin\\DCS.exe").c_str());
  ::RemoveDirectoryW((folder + L"\\bin").c_str());
  ::RemoveDirectoryW((folder + L"\\Config").c_str());
  ::RemoveDirectoryW(folder.c_str());
  // The program remembers an installation it added; the next start must not find it.
  ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Trovanel\\Kestrune\\ManualPath");
}

class SimulatorWatchWindow : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetProfileText(L"Settings", L"Serial", L"Off");
  }
  void TearDown() override {
    ProgramTest::TearDown();
    RemoveInstallFolder();
  }

  // Waits until the checklist has written its last row (9, the ICP panel) and returns the rows.
  static Rows WaitForChecklist(HWND main) {
    Rows rows;
    WaitUntil(
        [&] {
          rows = ReadListView(::GetDlgItem(main, kStatusList), 3);
          return rows.size() >= 10 && rows[9][0] == L"ICP";
        },
        kWaitMs);
    return rows;
  }

  // Waits until status row 5 reads `expected`; the last row read.
  static Row WaitForRow5(HWND main, const Row& expected) {
    Row row;
    WaitUntil(
        [&] {
          const Rows rows = ReadListView(::GetDlgItem(main, kStatusList), 3);
          if (rows.size() > 5) row = rows[5];
          return row == expected;
        },
        kWaitMs);
    return row;
  }
};

TEST_F(SimulatorWatchWindow, ChecklistWritesItsRowsInOrderWithTheirEnglishTexts) {
  const HWND main = StartToMainWindow();
  ASSERT_NE(main, nullptr);
  const Rows rows = WaitForChecklist(main);
  ASSERT_EQ(rows.size(), 10u);

  EXPECT_EQ(rows[0][0], L"Firewall");
  EXPECT_EQ(rows[0][2], L"Check 'Windows firewall' and open.");
  EXPECT_EQ(rows[1][0], L"Network Adapter");
  EXPECT_EQ(rows[2], (Row{L"DCS Com-Server", L"Success", L"DCS Com-server open success"}));
  EXPECT_EQ(rows[3][0], L"Mobile Com-Server");
  EXPECT_EQ(rows[3][1], L"Success");
  EXPECT_TRUE(rows[3][2].starts_with(L"Mobile Com-Server <91") && rows[3][2].ends_with(L"> open success"))
      << rows[3][2];
  // Discovery reports what happened: ready only when a broadcast socket opened.
  const Row discoveryReady = {L"Mobile Detector", L"Success", L"Mobile detection ready."};
  const Row discoveryFailed = {L"Mobile Detector", L"N/A", L"Mobile detection failed: no broadcast socket."};
  EXPECT_TRUE(rows[4] == discoveryReady || rows[4] == discoveryFailed) << rows[4][1] << " " << rows[4][2];
  // No simulator runs here, and there is no installation to put the script into.
  EXPECT_EQ(rows[5], kNotRunning);
  EXPECT_EQ(rows[6], (Row{L"Script Check", L"N/A", L"Custom script is not installed."}));
  // Row 7 belongs to the plane report; before it, the gap row holds "...".
  EXPECT_TRUE(rows[7][0] == L"..." || rows[7][0] == L"Plane type") << rows[7][0];
  EXPECT_EQ(rows[8], (Row{L"vJoy", L"N/A", L"..."}));
  // The serial setting "Off" leaves the ICP panel's port closed.
  EXPECT_EQ(rows[9], (Row{L"ICP", L"N/A", L"..."}));

  // The watch has started the Falcon BMS reader (no simulator seen); the exit stops it and ends cleanly.
  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

TEST_F(SimulatorWatchWindow, IcpRowShowsFailureWhenTheSettingsPortDoesNotOpen) {
  SetProfileText(L"Settings", L"Serial", L"Communications Port (COM97)");
  const HWND main = StartToMainWindow();
  ASSERT_NE(main, nullptr);
  const Rows rows = WaitForChecklist(main);
  ASSERT_EQ(rows.size(), 10u);
  // With no COM port at all the row stays at "...", with ports the open of COM97 fails: never "StandBy".
  EXPECT_EQ(rows[9][0], L"ICP");
  EXPECT_EQ(rows[9][1], L"N/A");
  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

TEST_F(SimulatorWatchWindow, RowFiveFollowsAProcessNamedDcs) {
  const HWND main = StartToMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(WaitForRow5(main, kNotRunning), kNotRunning);

  auto simulator = Start(kSimulatorStandIn);
  ASSERT_TRUE(simulator.has_value());
  started_.push_back(*simulator);
  // Running, but its export script has never been heard from.
  EXPECT_EQ(WaitForRow5(main, kWaiting), kWaiting);

  // Ended by its handle: the watch sees it gone within a tick or two.
  ASSERT_TRUE(::TerminateProcess(simulator->process, 0));
  ASSERT_EQ(::WaitForSingleObject(simulator->process, kWaitMs), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForRow5(main, kNotRunning), kNotRunning);
  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

TEST_F(SimulatorWatchWindow, ThirdWaitingTickAddsTheRunningSimulatorsInstallationOnce) {
  RemoveInstallFolder();
  const std::wstring folder = InstallFolder();
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\bin").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\Config").c_str(), nullptr));
  const std::wstring simulatorPath = folder + L"\\bin\\DCS.exe";
  ASSERT_TRUE(::CopyFileW(kSimulatorStandIn, simulatorPath.c_str(), FALSE));

  const HWND main = StartToMainWindow();
  ASSERT_NE(main, nullptr);
  auto simulator = Start(simulatorPath);
  ASSERT_TRUE(simulator.has_value());
  started_.push_back(*simulator);

  // Never heard from: from the third waiting tick on, the running simulator's installation is added once.
  const HWND notice = WaitForMessageBox(program_.id, L"A DCS executable file was detected. Add to the path.", kWaitMs);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(TextOf(notice), L"Warning");
  Click(notice, IDOK);
  Rows installed;
  EXPECT_TRUE(WaitUntil(
      [&] {
        installed = ReadListView(::GetDlgItem(main, kInstalledList), 2);
        return installed.size() == 1;
      },
      kWaitMs));
  if (installed.size() == 1) {
    EXPECT_NE(installed[0][1].find(L"KestruneWatchInstall"), std::wstring::npos) << installed[0][1];
  }
  EXPECT_EQ(WaitForRow5(main, kWaiting), kWaiting);
  // Later waiting ticks find it listed and show nothing.
  EXPECT_EQ(WaitForMessageBox(program_.id, L"A DCS executable file was detected", 3000), nullptr);

  ASSERT_TRUE(::TerminateProcess(simulator->process, 0));
  ASSERT_EQ(::WaitForSingleObject(simulator->process, kWaitMs), WAIT_OBJECT_0);
  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

TEST_F(SimulatorWatchWindow, LanguageSwitchRewritesTheRowsWithoutSettingAnythingUpTwice) {
  const HWND main = StartToMainWindow();
  ASSERT_NE(main, nullptr);
  const Rows first = WaitForChecklist(main);
  ASSERT_EQ(first.size(), 10u);
  const Rows adapters = ReadListView(::GetDlgItem(main, kAdapterList), 3);

  // Korean, then back to English: the checklist runs twice more and ends with the English rows again.
  const auto icpStatusIs = [&](const wchar_t* status) {
    const Rows rows = ReadListView(::GetDlgItem(main, kStatusList), 3);
    return rows.size() >= 10 && rows[9][1] == status;
  };
  ::PostMessageW(main, WM_SYSCOMMAND, kSelectKorean, 0);
  ASSERT_TRUE(WaitUntil([&] { return icpStatusIs(L"실패"); }, kWaitMs));
  ::PostMessageW(main, WM_SYSCOMMAND, kSelectEnglish, 0);
  // The chain's last step writes row 9, after the steps of rows 0 to 3; until the chain rewrites those they read
  // in Korean. So the chain has run to its end once all of them read in English again.
  EXPECT_TRUE(WaitUntil(
      [&] {
        const Rows rows = ReadListView(::GetDlgItem(main, kStatusList), 3);
        return icpStatusIs(L"N/A") && rows.size() == 10 && rows[0] == first[0] && rows[2] == first[2] &&
               rows[3] == first[3];
      },
      kWaitMs));

  const Rows again = ReadListView(::GetDlgItem(main, kStatusList), 3);
  ASSERT_EQ(again.size(), 10u);
  // The servers still run on the ports of the first run; the adapter rows are not added again.
  EXPECT_EQ(again[2], first[2]);
  EXPECT_EQ(again[3], first[3]);
  EXPECT_EQ(again[0], first[0]);
  EXPECT_EQ(ReadListView(::GetDlgItem(main, kAdapterList), 3), adapters);
  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace kestrune::probe
