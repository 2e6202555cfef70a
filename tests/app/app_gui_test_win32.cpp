// Kestrune.exe as a user meets it, driven from outside its process under wine with Xvfb: the probe finds its
// windows, reads its list views across the process boundary and posts keys and clicks.
#include <winsock2.h>
#include <iphlpapi.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/probe/probe_win32.h"

namespace kestrune::probe {
namespace {

constexpr wchar_t kProgram[] = L"" KESTRUNE_BINARY_DIR "/app/Kestrune.exe";
constexpr DWORD kWaitMs = 15000;

void SetProfileInt(const wchar_t* section, const wchar_t* name, DWORD value) {
  const std::wstring key = std::wstring(L"Software\\Trovanel\\Kestrune\\") + section;
  ::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_DWORD, &value, sizeof value);
}

// The adapters with an address, as the adapter list shows them, read in this process.
std::vector<std::vector<std::wstring>> ExpectedAdapterRows() {
  std::vector<std::vector<std::wstring>> rows;
  ULONG size = 0;
  if (::GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW) return rows;
  std::vector<unsigned char> buffer(size);
  auto* first = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
  if (::GetAdaptersInfo(first, &size) != NO_ERROR) return rows;
  auto wide = [](const char* text) {
    wchar_t out[512] = {};
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, out, 512);
    return std::wstring(out);
  };
  for (const IP_ADAPTER_INFO* a = first; a != nullptr; a = a->Next) {
    const std::string address = a->IpAddressList.IpAddress.String;
    if (address.empty() || address == "0.0.0.0") continue;
    rows.push_back({wide(a->Description), wide(address.c_str())});
  }
  return rows;
}

// The port in the client server's status text "Mobile Com-Server <N> open success"; 0 when there is none.
int PortInStatusText(const std::wstring& text) {
  const size_t open = text.find(L'<');
  const size_t close = text.find(L'>');
  if (open == std::wstring::npos || close == std::wstring::npos || close <= open + 1) return 0;
  return std::stoi(text.substr(open + 1, close - open - 1));
}

// A phone's connection to the client server on loopback; invalid when it could not connect.
SOCKET ConnectPhone(int port) {
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = ::htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  DWORD timeoutMs = 15000;
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
  if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

// Every byte the phone receives until the server closes the connection (or the receive time-out).
std::vector<uint8_t> ReceiveUntilClosed(SOCKET s) {
  std::vector<uint8_t> bytes;
  char buffer[512];
  for (;;) {
    const int n = ::recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

// A socket that receives datagrams on 127.0.0.1 at the port; invalid when the port is taken.
SOCKET ListenForDatagrams(int port) {
  const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return s;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = ::htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  DWORD timeoutMs = 5000;
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
  if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

class KestruneProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    // The program inherits this: its discovery packets go to 127.0.0.1, never to the network.
    ::SetEnvironmentVariableW(L"KESTRUNE_DISCOVERY", L"loopback");
  }
  static void TearDownTestSuite() { ::WSACleanup(); }
  void SetUp() override { SetProfileInt(L"LANGUAGE", L"MENU", 0); }
  void TearDown() override {
    for (Program& p : started_) Release(p);
  }

  // Starts the program and answers the warning that no simulator installation was found (this machine has
  // none), then waits for the main window.
  HWND StartToMainWindow(Program& program) {
    auto started = Start(kProgram);
    if (!started) return nullptr;
    program = *started;
    started_.push_back(program);
    const HWND box = WaitForMessageBox(program.id, L"Could not found installed game", kWaitMs);
    if (box == nullptr) return nullptr;
    Click(box, IDOK);
    return WaitForMainWindow(program.id, kWaitMs);
  }

  // Esc, then OK on the exit question: the program ends by itself.
  static std::optional<DWORD> ExitByQuestion(const Program& program, HWND main) {
    PostKey(main, VK_ESCAPE);
    const HWND question = WaitForMessageBox(program.id, L"Are you sure you want to exit?", kWaitMs);
    if (question == nullptr) return std::nullopt;
    Click(question, IDOK);
    return WaitForExit(program, kWaitMs);
  }

  std::vector<Program> started_;
};

TEST_F(KestruneProgram, MainWindowShowsItsListsAndEndsFromTheExitQuestion) {
  Program program;
  const HWND main = StartToMainWindow(program);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(TextOf(main), L"Kestrune v3.1.1.1");

  for (int id : {1000, 1001, 1003, 1004}) {
    const HWND list = ::GetDlgItem(main, id);
    EXPECT_EQ(ClassOf(list), L"SysListView32") << id;
    EXPECT_TRUE(::IsWindowVisible(list)) << id;
  }
  EXPECT_EQ(ReadColumnTitles(::GetDlgItem(main, 1000), 3),
            (std::vector<std::wstring>{L"Item", L"Status", L"Description"}));
  EXPECT_EQ(ReadColumnTitles(::GetDlgItem(main, 1001), 3), (std::vector<std::wstring>{L"Name", L"Address", L"Port"}));
  EXPECT_EQ(ReadColumnTitles(::GetDlgItem(main, 1003), 3), (std::vector<std::wstring>{L"Type", L"Address", L"Port"}));
  EXPECT_EQ(ReadColumnTitles(::GetDlgItem(main, 1004), 2),
            (std::vector<std::wstring>{L"Saved Games", L"Installed Path"}));
  EXPECT_EQ(TextOf(::GetDlgItem(main, 1002)), L"Kestrune - Steam products are supported. (Help : F1)");

  // The checklist writes its rows one step after another; the joystick's row 8 comes last of those that exist.
  const HWND status = ::GetDlgItem(main, 1000);
  std::vector<std::vector<std::wstring>> rows;
  ASSERT_TRUE(WaitUntil(
      [&] {
        rows = ReadListView(status, 3);
        return rows.size() >= 9;
      },
      kWaitMs));
  EXPECT_EQ(rows[0][0], L"Firewall");
  EXPECT_EQ(rows[0][2], L"Check 'Windows firewall' and open.");
  EXPECT_EQ(rows[1][0], L"Network Adapter");
  EXPECT_EQ(rows[2], (std::vector<std::wstring>{L"DCS Com-Server", L"Success", L"DCS Com-server open success"}));
  EXPECT_EQ(rows[3][0], L"Mobile Com-Server");
  EXPECT_EQ(rows[8], (std::vector<std::wstring>{L"vJoy", L"N/A", L"..."}));  // the stand-in driver is not enabled

  // The adapter list shows every adapter that has an address.
  const auto expectedAdapters = ExpectedAdapterRows();
  auto adapters = ReadListView(::GetDlgItem(main, 1001), 2);
  EXPECT_EQ(adapters, expectedAdapters);
  if (expectedAdapters.empty()) {
    EXPECT_EQ(rows[1][1], L"N/A");
  } else {
    EXPECT_EQ(rows[1][1], L"Success");
  }

  // Enter does nothing; Esc asks, and Cancel keeps the program running.
  PostKey(main, VK_RETURN);
  EXPECT_FALSE(WaitForExit(program, 300).has_value());
  PostKey(main, VK_ESCAPE);
  const HWND question = WaitForMessageBox(program.id, L"Are you sure you want to exit?", kWaitMs);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(TextOf(question), L"Warning");
  Click(question, IDCANCEL);
  EXPECT_FALSE(WaitForExit(program, 500).has_value());
  EXPECT_TRUE(::IsWindowVisible(main));

  EXPECT_EQ(ExitByQuestion(program, main), std::optional<DWORD>(0));
}

TEST_F(KestruneProgram, SecondStartWarnsAndBringsTheFirstToTheFront) {
  Program first;
  const HWND main = StartToMainWindow(first);
  ASSERT_NE(main, nullptr);
  ::ShowWindow(main, SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(main) != FALSE; }, kWaitMs));

  auto second = Start(kProgram);
  ASSERT_TRUE(second.has_value());
  started_.push_back(*second);
  const HWND warning = WaitForMessageBox(second->id, L"Already Running", kWaitMs);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(MessageBoxTextOf(warning), L"'Kestrune' Already Running!!!");
  EXPECT_EQ(TextOf(warning), L"Warning");
  Click(warning, IDOK);
  EXPECT_EQ(WaitForExit(*second, kWaitMs), std::optional<DWORD>(0));

  EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(main) == FALSE; }, kWaitMs));
  EXPECT_EQ(ExitByQuestion(first, main), std::optional<DWORD>(0));
}

TEST_F(KestruneProgram, AnnouncesItsPortAndTellsConnectedPhonesItIsClosing) {
  Program program;
  const HWND main = StartToMainWindow(program);
  ASSERT_NE(main, nullptr);
  int port = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto rows = ReadListView(::GetDlgItem(main, 1000), 3);
        if (rows.size() > 3) port = PortInStatusText(rows[3][2]);
        return port != 0;
      },
      kWaitMs));

  // Every 1.5 s the server announces the client server's port on ports 9100 to 9105; the tests keep it on
  // 127.0.0.1. Without an adapter with an address there is no socket to send it through.
  if (!ExpectedAdapterRows().empty()) {
    const SOCKET listener = ListenForDatagrams(9105);
    ASSERT_NE(listener, INVALID_SOCKET);
    uint8_t packet[64] = {};
    const int length = ::recv(listener, reinterpret_cast<char*>(packet), sizeof packet, 0);
    ::closesocket(listener);
    // The header with source 2 (server), type 1 and length 6, then u32 0 and the port.
    const std::vector<uint8_t> expected = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0, 0, 0, 1,
                                           0,   0,   0,   0,   0,   0,   0,   6,   0,   0, 0, 0, 0, 0, 0,
                                           static_cast<uint8_t>(port & 0xFF), static_cast<uint8_t>(port >> 8)};
    ASSERT_EQ(length, 34);
    EXPECT_EQ(std::vector<uint8_t>(packet, packet + length), expected);
  }

  std::array<SOCKET, 2> phones{};
  for (SOCKET& phone : phones) {
    phone = ConnectPhone(port);
    ASSERT_NE(phone, INVALID_SOCKET);
  }
  ::Sleep(1000);  // the server's connection threads take the phones into the registry
  EXPECT_EQ(ExitByQuestion(program, main), std::optional<DWORD>(0));

  // The header alone: "dcsworld", version 2.0, source 2 (server), type 8 (closing), plane 0, device 0, length 0.
  const std::vector<uint8_t> closing = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0,
                                        0,   0,   8,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0};
  for (SOCKET phone : phones) {
    EXPECT_EQ(ReceiveUntilClosed(phone), closing);
    ::closesocket(phone);
  }
}

}  // namespace
}  // namespace kestrune::probe
