// The debug dialog inside Kestrune.exe: Ctrl+Shift+D shows it and hides it again, whichever of the main window and
// the dialog has the focus; the exports of the simulator link fill its element list, and its device boxes and
// "Clear all" send their lines to the export script. The test plays the export script on loopback: it pings the
// program's link port and reads the lines the program sends back.
#include "support/program_test_win32.h"

#include <string>
#include <vector>

namespace kestrune::probe {
namespace {

bool WaitUntilVisible(HWND window, bool visible) {
  return WaitUntil([&] { return (::IsWindowVisible(window) != FALSE) == visible; }, kWaitMs);
}

class DebugViewProgram : public ProgramTest {};

TEST_F(DebugViewProgram, KeyShowsAndHidesTheDialogWhichListsExportsAndSendsItsLines) {
  Program program;
  const HWND main = StartToMainWindow(program);
  ASSERT_NE(main, nullptr);
  int linkPort = 0;
  ASSERT_TRUE(WaitUntil([&] { return (linkPort = LinkPortOf(program.id)) != 0; }, kWaitMs));
  ScriptPeer script(linkPort);
  // The program takes this socket as the script once it pings; the plane it names brings the registrations.
  script.Ping(2);
  ASSERT_TRUE(script.WaitForLine("dcsworld,2,0,2,7,1,3,1,1", kWaitMs));

  const HWND created = DebugDialogOf(program.id);
  ASSERT_NE(created, nullptr);
  EXPECT_FALSE(::IsWindowVisible(created));  // created hidden
  const HWND dialog = ShowDebugDialog(program.id, main, kWaitMs);
  ASSERT_EQ(dialog, created);

  const std::string text = "-----\nTitle\nAB\n-----\nMode\nNAV\n";
  const HWND list = ::GetDlgItem(dialog, 1000);
  std::vector<std::vector<std::wstring>> rows;
  ASSERT_TRUE(WaitUntil(
      [&] {
        script.SendDisplay(2, 3, text);
        rows = ReadListView(list, 6);
        return rows.size() == 2;
      },
      kWaitMs));
  EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"0001", L"Title", L"AB", L"0x4142", L"1", L""}));
  EXPECT_EQ(rows[1][1], L"Mode");

  // A device box sends the register line, a second click the stop line, and "Clear all" its own line.
  const HWND device5 = ::GetDlgItem(dialog, 1009);
  ::PostMessageW(device5, BM_CLICK, 0, 0);
  EXPECT_TRUE(script.WaitForLine("dcsworld,2,0,2,7,1,5,1,1", kWaitMs));
  ::PostMessageW(device5, BM_CLICK, 0, 0);
  EXPECT_TRUE(script.WaitForLine("dcsworld,2,0,2,7,1,5,1,0", kWaitMs));
  ::PostMessageW(::GetDlgItem(dialog, 1004), BM_CLICK, 0, 0);
  EXPECT_TRUE(script.WaitForLine("dcsworld,2,0,2,7,1,0,1,2", kWaitMs));

  // The shown dialog has the keys; the key pressed there hides it and gives the keys back to the main window,
  // where the next press shows it again.
  ASSERT_EQ(::GetForegroundWindow(), dialog);
  PressDebugKey();
  EXPECT_TRUE(WaitUntilVisible(dialog, false));
  EXPECT_EQ(::GetForegroundWindow(), main);
  PressDebugKey();
  EXPECT_TRUE(WaitUntilVisible(dialog, true));
  // And with the main window in front, the key hides it too.
  ::SetForegroundWindow(main);
  ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == main; }, kWaitMs));
  PressDebugKey();
  EXPECT_TRUE(WaitUntilVisible(dialog, false));

  // Held down, the keys repeat: only the first key-down shows the dialog, and it stays shown after the three
  // repeats (each of which would have flipped it).
  HoldDebugKey(3);
  EXPECT_TRUE(WaitUntilVisible(dialog, true));
  ::Sleep(500);
  EXPECT_TRUE(::IsWindowVisible(dialog));

  EXPECT_EQ(ExitByQuestion(program, main), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace kestrune::probe
