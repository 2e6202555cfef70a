// The debug dialog inside Kestrune.exe: Ctrl+Shift+D shows it, the exports of the simulator link fill its element
// list, and its device boxes and "Clear all" send their lines to the export script. The test plays the export
// script on loopback: it pings the program's link port and reads the lines the program sends back.
#include "support/program_test_win32.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>
#include <vector>

#include "support/script_lines.h"

namespace kestrune::probe {
namespace {

constexpr wchar_t kDebugTitle[] = L"Plane Status Debug";

// A UDP socket on 127.0.0.1 that speaks to the program's link port as the export script does.
class ScriptPeer {
 public:
  explicit ScriptPeer(int linkPort) : socket_(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    DWORD timeout = 200;
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    link_.sin_family = AF_INET;
    link_.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    link_.sin_port = ::htons(static_cast<u_short>(linkPort));
  }
  ~ScriptPeer() { ::closesocket(socket_); }
  void Send(const std::string& line) {
    ::sendto(socket_, line.data(), static_cast<int>(line.size()), 0, reinterpret_cast<const sockaddr*>(&link_),
             sizeof link_);
  }
  // Reads lines until one equals `expected` (pinging meanwhile, so the program keeps this peer); false on time-out.
  bool WaitForLine(const std::string& expected, DWORD timeoutMs = kWaitMs) {
    const ULONGLONG start = ::GetTickCount64();
    while (::GetTickCount64() - start < timeoutMs) {
      Send(kestrune::testing::DcsLine(8, 0, 0, ""));
      char buffer[2048];
      const int n = ::recv(socket_, buffer, sizeof buffer, 0);
      if (n > 0) {
        received.emplace_back(buffer, static_cast<size_t>(n));
        if (received.back() == expected) return true;
      }
    }
    return false;
  }
  std::vector<std::string> received;

 private:
  SOCKET socket_;
  sockaddr_in link_{};
};

// Ctrl+Shift+D through the input queue, with the main window in front.
void PressDebugKey(HWND main) {
  ::SetForegroundWindow(main);
  INPUT keys[6] = {};
  const WORD order[3] = {VK_CONTROL, VK_SHIFT, 'D'};
  for (int i = 0; i < 3; ++i) {
    keys[i].type = keys[5 - i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = keys[5 - i].ki.wVk = order[i];
    keys[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  ::SendInput(6, keys, sizeof(INPUT));
}

HWND VisibleDebugDialog(DWORD processId) {
  for (HWND hwnd : TopWindowsOf(processId)) {
    if (TextOf(hwnd) == kDebugTitle && ::IsWindowVisible(hwnd)) return hwnd;
  }
  return nullptr;
}

class DebugViewProgram : public ProgramTest {};

TEST_F(DebugViewProgram, KeyShowsTheDialogWhichListsExportsAndSendsItsLines) {
  Program program;
  const HWND main = StartToMainWindow(program);
  ASSERT_NE(main, nullptr);
  int linkPort = 0;
  ASSERT_TRUE(WaitUntil([&] { return (linkPort = LinkPortOf(program.id)) != 0; }, kWaitMs));
  ScriptPeer script(linkPort);
  // The program takes this socket as the script once it pings; the plane it names brings the registrations.
  script.Send(kestrune::testing::DcsLine(8, 2, 0, ""));
  ASSERT_TRUE(script.WaitForLine("dcsworld,2,0,2,7,1,3,1,1"));

  EXPECT_EQ(VisibleDebugDialog(program.id), nullptr);  // created hidden
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if ((dialog = VisibleDebugDialog(program.id)) != nullptr) return true;
        PressDebugKey(main);
        ::Sleep(300);
        return false;
      },
      kWaitMs));

  const std::string text = "-----\nTitle\nAB\n-----\nMode\nNAV\n";
  const HWND list = ::GetDlgItem(dialog, 1000);
  std::vector<std::vector<std::wstring>> rows;
  ASSERT_TRUE(WaitUntil(
      [&] {
        script.Send(kestrune::testing::DcsLine(2, 2, 3, text));
        rows = ReadListView(list, 6);
        return rows.size() == 2;
      },
      kWaitMs));
  EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"0001", L"Title", L"AB", L"0x4142", L"1", L""}));
  EXPECT_EQ(rows[1][1], L"Mode");

  // A device box sends the register line, a second click the stop line, and "Clear all" its own line.
  const HWND device5 = ::GetDlgItem(dialog, 1009);
  ::PostMessageW(device5, BM_CLICK, 0, 0);
  EXPECT_TRUE(script.WaitForLine("dcsworld,2,0,2,7,1,5,1,1"));
  ::PostMessageW(device5, BM_CLICK, 0, 0);
  EXPECT_TRUE(script.WaitForLine("dcsworld,2,0,2,7,1,5,1,0"));
  ::PostMessageW(::GetDlgItem(dialog, 1004), BM_CLICK, 0, 0);
  EXPECT_TRUE(script.WaitForLine("dcsworld,2,0,2,7,1,0,1,2"));

  EXPECT_EQ(ExitByQuestion(program, main), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace kestrune::probe
