#pragma once
// What every GUI test of Kestrune.exe shares: the program's path, its profile, and a fixture that starts the
// program to its main window, ends it through the exit question and never leaves one running after a test.
#include <winsock2.h>
#include <iphlpapi.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/probe/probe_win32.h"
#include "tools/probe/script_peer_win32.h"

namespace kestrune::probe {

inline constexpr wchar_t kProgram[] = L"" KESTRUNE_BINARY_DIR "/app/Kestrune.exe";
// A process named DCS.exe that only waits: the simulator watch follows it as it would the simulator.
inline constexpr wchar_t kSimulatorStandIn[] = L"" KESTRUNE_BINARY_DIR "/tools/simstandin/DCS.exe";
inline constexpr DWORD kWaitMs = 15000;

inline void SetProfileInt(const wchar_t* section, const wchar_t* name, DWORD value) {
  const std::wstring key = std::wstring(L"Software\\Trovanel\\Kestrune\\") + section;
  ::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_DWORD, &value, sizeof value);
}

inline void SetProfileText(const wchar_t* section, const wchar_t* name, const std::wstring& value) {
  const std::wstring key = std::wstring(L"Software\\Trovanel\\Kestrune\\") + section;
  ::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// The port in the client server's status text "Mobile Com-Server <N> open success"; 0 when there is none.
inline int PortInStatusText(const std::wstring& text) {
  const size_t open = text.find(L'<');
  const size_t close = text.find(L'>');
  if (open == std::wstring::npos || close == std::wstring::npos || close <= open + 1) return 0;
  return std::stoi(text.substr(open + 1, close - open - 1));
}

// The client server's port as its status row (row 3) shows it, once the checklist has opened it; 0 when the
// row does not show one in time.
inline int WaitForClientServerPort(HWND main) {
  int port = 0;
  WaitUntil(
      [&] {
        const auto rows = ReadListView(::GetDlgItem(main, 1000), 3);
        if (rows.size() > 3) port = PortInStatusText(rows[3][2]);
        return port != 0;
      },
      kWaitMs);
  return port;
}

class ProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The program inherits this: its discovery packets go to 127.0.0.1, never to the network.
    ::SetEnvironmentVariableW(L"KESTRUNE_DISCOVERY", L"loopback");
    // Tests speak to the program over the network as phones, as the export script and as other programs do.
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
  }
  static void TearDownTestSuite() { ::WSACleanup(); }
  void SetUp() override {
    SetProfileInt(L"LANGUAGE", L"MENU", 0);
    SetProfileInt(L"Settings", L"AutoUpdate", 0);  // no update check before the main window
  }
  void TearDown() override {
    for (Program& p : started_) Release(p);
    started_.clear();
  }

  // Starts the program, answers the warning that no simulator installation was found (this machine has none;
  // the warning comes in the profile's language) and waits for the main window.
  HWND StartToMainWindow(Program& program, const wchar_t* noInstallation = L"Could not found installed game") {
    auto started = Start(kProgram);
    if (!started) return nullptr;
    program = *started;
    started_.push_back(program);
    const HWND box = WaitForMessageBox(program.id, noInstallation, kWaitMs);
    if (box == nullptr) return nullptr;
    Click(box, IDOK);
    return WaitForMainWindow(program.id, kWaitMs);
  }
  HWND StartToMainWindow() { return StartToMainWindow(program_); }
  // Starts the program when an installation is registered (no warning comes) and waits for the main window.
  HWND StartWithInstallationToMainWindow() {
    auto started = Start(kProgram);
    if (!started) return nullptr;
    program_ = *started;
    started_.push_back(program_);
    return WaitForMainWindow(program_.id, kWaitMs);
  }

  // Esc, then OK on the exit question: the program ends by itself.
  static std::optional<DWORD> ExitByQuestion(const Program& program, HWND main) {
    PostKey(main, VK_ESCAPE);
    const HWND question = WaitForMessageBox(program.id, L"Are you sure you want to exit?", kWaitMs);
    if (question == nullptr) return std::nullopt;
    Click(question, IDOK);
    return WaitForExit(program, kWaitMs);
  }
  std::optional<DWORD> ExitByQuestion(HWND main) const { return ExitByQuestion(program_, main); }

  Program program_;               // the program StartToMainWindow() started
  std::vector<Program> started_;  // every process a test started, ended by TearDown if still running
};

}  // namespace kestrune::probe
