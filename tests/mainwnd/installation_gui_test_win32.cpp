// Kestrune.exe with a simulator installation, driven from outside under wine with Xvfb: the export script it
// installs names the simulator link's port (also when the client server had to move to another port), the
// simulated cockpit run from that installed file connects, and "Add path manually" adds an installation through
// the system's open-file dialog.
#include <winsock2.h>
#include <windows.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "simsetup/filesystem_win32.h"
#include "simsetup/platform_win32.h"
#include "support/child_process.h"
#include "support/program_test_win32.h"
#include "support/standin_installation_win32.h"
#include "tools/simtree/simtree.h"

namespace kestrune::probe {
namespace {

constexpr int kStatusList = 1000;
constexpr int kInstalledList = 1004;
constexpr int kAddPathButton = 1071;
constexpr wchar_t kManualPathKey[] = L"Software\\Trovanel\\Kestrune\\ManualPath";

using Rows = std::vector<std::vector<std::wstring>>;

// The export script's port line: the first line that starts with "pxnPort".
std::string PortLineOf(const std::string& script) {
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("pxnPort", 0) == 0) return line;
  }
  return {};
}

// The path of a file of the prefix on this machine's own file system, where lua5.1 runs.
std::string HostPathOf(const std::string& windowsPath) {
  using UnixFileName = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return {};
  char* unixPath = convert(Widen(windowsPath).c_str());
  if (unixPath == nullptr) return {};
  std::string path = unixPath;
  ::HeapFree(::GetProcessHeap(), 0, unixPath);
  return path;
}

// A TCP listener on 127.0.0.1 at the port, as another program on the machine would hold it.
class HeldTcpPort {
 public:
  explicit HeldTcpPort(int port) : port_(port) {}
  ~HeldTcpPort() {
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
  }
  HeldTcpPort(const HeldTcpPort&) = delete;
  HeldTcpPort& operator=(const HeldTcpPort&) = delete;

  // Tries to take the port; true once it is held.
  bool Hold() {
    if (socket_ != INVALID_SOCKET) return true;
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = ::htons(static_cast<u_short>(port_));
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s, 1) != 0) {
      if (s != INVALID_SOCKET) ::closesocket(s);
      return false;
    }
    socket_ = s;
    return true;
  }

 private:
  int port_;
  SOCKET socket_ = INVALID_SOCKET;
};

class InstallationWindow : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetProfileText(L"Settings", L"Serial", L"Off");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kManualPathKey);
  }
  void TearDown() override {
    ProgramTest::TearDown();  // the program has ended (and put the simulator's files back) before they go
    if (installation_) RemoveStandInInstallation(*installation_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kManualPathKey);
  }

  static Rows InstalledRows(HWND main) { return ReadListView(::GetDlgItem(main, kInstalledList), 2); }

  // Clicks "Add path manually" and waits for its open-file dialog.
  HWND OpenAddPathDialog(HWND main) const {
    if (!Click(main, kAddPathButton)) return nullptr;
    return WaitForDialog(program_.id, L"Select dcs.exe file", kWaitMs);
  }
  // The dialog has gone, and with it the handler's wait for it.
  static bool WaitForDialogGone(HWND dialog) {
    return WaitUntil([&] { return ::IsWindow(dialog) == FALSE; }, kWaitMs);
  }

  std::optional<StandInInstallation> installation_;
};

// Another program holds TCP 9100, so the client server moves to the next port, while the simulator link stays
// where it is. The script must name the link's port: the simulator talks to the link, never to the client
// server.
TEST_F(InstallationWindow, InstalledScriptNamesTheLinkPortWhenTheClientServerMoved) {
  // Programs elsewhere on this machine may hold the port for a moment; it is this test's once it is free.
  HeldTcpPort held(9100);
  ASSERT_TRUE(WaitUntil([&] { return held.Hold(); }, kWaitMs));
  installation_ = BuildStandInInstallation("KestruneLinkPortInstall", "linkport");
  ASSERT_TRUE(installation_.has_value());
  // Registered as a folder the user added earlier; the start-up discovery lists it.
  SetProfileText(L"ManualPath", L"1600000000", Widen(installation_->tree.installFolder));

  const HWND main = StartWithInstallationToMainWindow();
  ASSERT_NE(main, nullptr);
  const int tcpPort = WaitForClientServerPort(main);
  int linkPort = 0;
  ASSERT_TRUE(WaitUntil([&] { return (linkPort = LinkPortOf(program_.id)) != 0; }, kWaitMs));
  ASSERT_NE(tcpPort, linkPort) << "another program holds the link's next ports";

  // The checklist's script step has installed the script.
  Rows rows;
  ASSERT_TRUE(WaitUntil(
      [&] {
        rows = ReadListView(::GetDlgItem(main, kStatusList), 3);
        return rows.size() > 6 && rows[6][2] == L"Custom script is ready for use.";
      },
      kWaitMs))
      << (rows.size() > 6 ? Narrow(rows[6][2]) : std::string("no row 6"));
  EXPECT_EQ(PortLineOf(ReadWholeFile(installation_->ScriptPath())), "pxnPort = " + std::to_string(linkPort));

  // The simulated cockpit runs the installed file as it is, with its own port line, beside a process named
  // DCS.exe (the window evaluates the link only while one runs): the window sees the cockpit.
  auto simulator = Start(kSimulatorStandIn);
  ASSERT_TRUE(simulator.has_value());
  started_.push_back(*simulator);
  const std::string hostScript = HostPathOf(installation_->ScriptPath());
  ASSERT_FALSE(hostScript.empty());
  kestrune::testing::ChildProcess cockpit;
  ASSERT_TRUE(kestrune::testing::RunInstalledSimCockpit(cockpit, hostScript, 2, 8));
  const std::vector<std::wstring> inCockpit = {L"Run Check", L"Success", L"DCS - in cockpit!"};
  EXPECT_TRUE(WaitUntil(
      [&] {
        rows = ReadListView(::GetDlgItem(main, kStatusList), 3);
        return rows.size() > 5 && rows[5] == inCockpit;
      },
      kWaitMs))
      << (rows.size() > 5 ? Narrow(rows[5][2]) : std::string("no row 5"));
  EXPECT_TRUE(cockpit.Wait(30000));

  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

// "Add path manually" (1071): the open-file dialog "Select dcs.exe file" takes the simulator's executable, the
// notice tells the user, and the installation is listed and set up with the link's port. Cancel, and a second
// choice of the same executable, add nothing.
TEST_F(InstallationWindow, AddPathManuallyAddsTheChosenInstallationOnce) {
  const HWND main = StartToMainWindow();  // no installation yet: the program's warning comes first
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(InstalledRows(main).empty());
  installation_ = BuildStandInInstallation("KestruneAddPathInstall", "addpath");
  ASSERT_TRUE(installation_.has_value());
  int linkPort = 0;
  ASSERT_TRUE(WaitUntil([&] { return (linkPort = LinkPortOf(program_.id)) != 0; }, kWaitMs));

  // Cancel adds nothing.
  HWND dialog = OpenAddPathDialog(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(::GetDlgItem(dialog, cmb1)), L"DCS.exe(DCS.exe)");  // the one file type offered
  ASSERT_TRUE(Click(dialog, IDCANCEL));
  ASSERT_TRUE(WaitForDialogGone(dialog));

  // The dialog comes again only once the handler of the cancelled one has returned: a notice would be up by then.
  dialog = OpenAddPathDialog(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WaitForMessageBox(program_.id, L"A DCS executable file was detected", 0), nullptr);
  EXPECT_TRUE(InstalledRows(main).empty());
  ASSERT_TRUE(ChooseFile(dialog, Widen(installation_->tree.executablePath)));

  const HWND notice = WaitForMessageBox(program_.id, L"A DCS executable file was detected. Add to the path.", kWaitMs);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(TextOf(notice), L"Warning");
  ASSERT_TRUE(Click(notice, IDOK));
  Rows installed;
  ASSERT_TRUE(WaitUntil(
      [&] {
        installed = InstalledRows(main);
        return installed.size() == 1;
      },
      kWaitMs));
  EXPECT_EQ(installed[0], (std::vector<std::wstring>{Widen(installation_->variantFolder),
                                                     Widen(installation_->tree.installFolder)}));
  // The installation pass has run: the script with the link's port, and its loading line first in Export.lua.
  EXPECT_EQ(PortLineOf(ReadWholeFile(installation_->ScriptPath())), "pxnPort = " + std::to_string(linkPort));
  EXPECT_EQ(ReadWholeFile(installation_->ExportLuaPath())
                .rfind("local pllfs=require('lfs'); dofile(pllfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])", 0),
            0u);
  // The folder is remembered for the next start.
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kManualPathKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD values = 0;
  ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
  ::RegCloseKey(key);
  EXPECT_EQ(values, 1u);

  // The same executable again: listed already, so no notice and no second row.
  dialog = OpenAddPathDialog(main);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ChooseFile(dialog, Widen(installation_->tree.executablePath)));
  ASSERT_TRUE(WaitForDialogGone(dialog));
  dialog = OpenAddPathDialog(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WaitForMessageBox(program_.id, L"A DCS executable file was detected", 0), nullptr);
  EXPECT_EQ(InstalledRows(main).size(), 1u);
  ASSERT_TRUE(Click(dialog, IDCANCEL));
  ASSERT_TRUE(WaitForDialogGone(dialog));

  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace kestrune::probe
