// Kestrune.exe as a user meets it, driven from outside its process under wine with Xvfb: the probe finds its
// windows, reads its list views across the process boundary and posts keys and clicks.
#include <winsock2.h>
#include <iphlpapi.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/program_test_win32.h"
#include "support/child_process.h"
#include "support/fanout_test_support.h"
#include "support/test_phone.h"

namespace kestrune::probe {
namespace {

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

// A phone's connection to the client server on loopback, with the system's receive buffer or one of the given
// size (set before the connection, so the window it offers is small from the start); invalid when it could not
// connect.
SOCKET ConnectPhone(int port, int receiveBufferBytes = 0) {
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  if (receiveBufferBytes > 0) {
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBufferBytes),
                 sizeof receiveBufferBytes);
  }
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

// The export script's side of the simulator link: sends "dcsworld" lines to the program's link port.
class ScriptSender {
 public:
  explicit ScriptSender(int port) : socket_(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)) {
    to_.sin_family = AF_INET;
    to_.sin_port = ::htons(static_cast<u_short>(port));
    to_.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  }
  ~ScriptSender() { ::closesocket(socket_); }
  void Send(const std::string& line) {
    ::sendto(socket_, line.data(), static_cast<int>(line.size()), 0, reinterpret_cast<const sockaddr*>(&to_),
             sizeof to_);
  }
  void Ping() { Send("dcsworld,2,0,1,8,0,0,0"); }
  // A values line (type 4) of plane 0 with `size` bytes of data.
  void Values(size_t size) { Send("dcsworld,2,0,1,4,0,25," + std::to_string(size) + "," + std::string(size, '7')); }

 private:
  SOCKET socket_;
  sockaddr_in to_{};
};

// The program's tests that also speak to it over the network, as phones and as the export script do.
class KestruneProgram : public ProgramTest {
 protected:
  struct ServingProgram {
    HWND main = nullptr;
    int tcpPort = 0;   // the client server
    int linkPort = 0;  // the simulator link
    bool simulatorRunning = false;  // the DCS.exe stand-in started
  };
  // Starts the program until both servers are open, with a process named DCS.exe beside it: the window
  // evaluates the simulator link (and forwards values) only while that process runs.
  ServingProgram StartServing(Program& program) {
    ServingProgram serving;
    serving.main = StartToMainWindow(program);
    if (serving.main == nullptr) return serving;
    serving.tcpPort = WaitForClientServerPort(serving.main);
    WaitUntil([&] { return (serving.linkPort = LinkPortOf(program.id)) != 0; }, kWaitMs);
    if (auto simulator = Start(kSimulatorStandIn)) {
      started_.push_back(*simulator);
      serving.simulatorRunning = true;
    }
    return serving;
  }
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
  const int port = WaitForClientServerPort(main);
  ASSERT_NE(port, 0);

  // Every 1.5 s the server announces the client server's port on ports 9100 to 9105; the tests keep it on
  // 127.0.0.1. Without an adapter with an address there is no socket to send it through.
  if (!ExpectedAdapterRows().empty()) {
    const SOCKET listener = ListenForDatagrams(9105);
    ASSERT_NE(listener, INVALID_SOCKET);
    // The header with source 2 (server), type 1 and length 6, then u32 0 and the port.
    const std::vector<uint8_t> expected = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0, 0, 0, 1,
                                           0,   0,   0,   0,   0,   0,   0,   6,   0,   0, 0, 0, 0, 0, 0,
                                           static_cast<uint8_t>(port & 0xFF), static_cast<uint8_t>(port >> 8)};
    // Another server on this machine may announce itself on the same port; the packets that name this
    // program's port are the ones to check.
    std::vector<uint8_t> packet;
    for (int i = 0; i < 20 && packet != expected; ++i) {
      uint8_t bytes[64] = {};
      const int length = ::recv(listener, reinterpret_cast<char*>(bytes), sizeof bytes, 0);
      if (length <= 0) break;
      packet.assign(bytes, bytes + length);
      if (length == 34 && (bytes[32] != expected[32] || bytes[33] != expected[33])) continue;
      break;
    }
    ::closesocket(listener);
    EXPECT_EQ(packet, expected);
  }

  std::array<SOCKET, 2> phones{};
  for (SOCKET& phone : phones) {
    phone = ConnectPhone(port);
    ASSERT_NE(phone, INVALID_SOCKET);
  }
  // The server's connection threads take the phones into the registry; the client list then shows their rows.
  ASSERT_TRUE(WaitUntil([&] { return ReadListView(::GetDlgItem(main, 1003), 3).size() == phones.size(); }, kWaitMs));
  EXPECT_EQ(ExitByQuestion(program, main), std::optional<DWORD>(0));

  // The header alone: "dcsworld", version 2.0, source 2 (server), type 8 (closing), plane 0, device 0, length 0.
  const std::vector<uint8_t> closing = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0,
                                        0,   0,   8,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0};
  for (SOCKET phone : phones) {
    EXPECT_EQ(ReceiveUntilClosed(phone), closing);
    ::closesocket(phone);
  }
}

// What a phone that does not read holds unread, seen without taking any of it; nothing when its connection was
// reset, or has ended with nothing before the end, or nothing has come. (An end behind unread bytes does not show
// here; the server's client list shows it.)
std::optional<u_long> UnreadBytesOfOpenConnection(SOCKET phone) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(phone, &readable);
  timeval now{0, 0};
  if (::select(0, &readable, nullptr, nullptr, &now) != 1) return std::nullopt;
  char first = 0;
  if (::recv(phone, &first, 1, MSG_PEEK) != 1) return std::nullopt;
  u_long unread = 0;
  if (::ioctlsocket(phone, FIONREAD, &unread) != 0) return std::nullopt;
  return unread;
}

TEST_F(KestruneProgram, EndsInBoundedTimeWhileAPhoneIsStalledAndTheOtherGetsTheClosingPacket) {
  // The script's values: 8000 bytes each, about 1 MB a second. Within the watch below that is far more than the
  // stalled phone's connection holds, yet far from the 4 MB its queue may hold; and the watch is over well before
  // its oldest waiting value has waited the 2 s send time-out.
  constexpr size_t kValueBytes = 8000;
  constexpr auto kValueInterval = std::chrono::milliseconds(8);
  constexpr auto kWatch = std::chrono::milliseconds(1000);
  // The most the system holds for the stalled phone besides what the phone holds unread: the server asks for 64 KB
  // of send buffer for each phone, which Linux, under wine, doubles (96 KB were seen waiting there).
  constexpr size_t kServerSystemBufferBytes = 128 * 1024;
  // At least this much waits in the server's queue for the stalled phone when the exit begins: 16 values.
  constexpr size_t kWaitingBytes = 128 * 1024;

  Program program;
  const auto [main, tcpPort, linkPort, simulatorRunning] = StartServing(program);
  ASSERT_TRUE(main != nullptr && tcpPort != 0 && linkPort != 0);
  ASSERT_TRUE(simulatorRunning);

  // One phone never reads and keeps a small receive buffer; the other reads everything. Both are in the server's
  // client list before the first value, so every value the reading phone gets was sent to the stalled phone too.
  const SOCKET stalled = ConnectPhone(tcpPort, 4096);
  ASSERT_NE(stalled, INVALID_SOCKET);
  const SOCKET healthy = ConnectPhone(tcpPort);
  ASSERT_NE(healthy, INVALID_SOCKET);
  const HWND clientList = ::GetDlgItem(main, 1003);
  ASSERT_TRUE(WaitUntil([&] { return ReadListView(clientList, 3).size() == 2; }, kWaitMs));
  std::atomic<size_t> received{0};
  std::vector<uint8_t> tail;
  std::thread reader([&] {
    char buffer[65536];
    for (;;) {
      const int n = ::recv(healthy, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received += static_cast<size_t>(n);
      tail.insert(tail.end(), buffer, buffer + n);
      if (tail.size() > 65536) tail.erase(tail.begin(), tail.end() - 28);
    }
  });

  // The script keeps sending values at its pace, also while the program closes. A late wake-up sends what is due
  // at once.
  std::atomic<bool> stop{false};
  std::thread script([&] {
    ScriptSender sender(linkPort);
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; !stop.load(); ++i) {
      if (i % 16 == 0) sender.Ping();
      sender.Values(kValueBytes);
      while (!stop.load() && std::chrono::steady_clock::now() < begin + (i + 1) * kValueInterval) ::Sleep(1);
    }
  });
  // Values flow to the reading phone once the program sees the link sending (the link status before them is 29
  // bytes), and go on flowing once the stalled phone's buffers are full: no send waits for the stalled phone.
  const bool flowing = WaitUntil([&] { return received.load() >= kValueBytes; }, 60000);
  const auto flowBegan = std::chrono::steady_clock::now();
  size_t seen = received.load();
  auto lastGrowth = flowBegan;
  auto longestPause = std::chrono::steady_clock::duration::zero();
  while (flowing && std::chrono::steady_clock::now() < flowBegan + kWatch) {
    const size_t now = received.load();
    const auto at = std::chrono::steady_clock::now();
    if (now != seen) {
      seen = now;
      lastGrowth = at;
    }
    longestPause = std::max(longestPause, at - lastGrowth);
    ::Sleep(5);
  }

  // Right before the exit: the server still lists the stalled phone, the phone's connection is open with data it
  // has not read, and the server has sent it far more than its connection holds, so the rest waits in its queue.
  // The exit must not wait for the stalled phone beyond its send time-out.
  const size_t sentToBoth = received.load();
  const size_t listed = ReadListView(clientList, 3).size();
  const std::optional<u_long> unread = UnreadBytesOfOpenConnection(stalled);
  const auto exitBegan = std::chrono::steady_clock::now();
  const auto exitCode = ExitByQuestion(program, main);
  const auto took = std::chrono::steady_clock::now() - exitBegan;
  stop = true;
  script.join();
  reader.join();
  ::closesocket(stalled);
  ::closesocket(healthy);
  const auto sinceFlow = std::chrono::duration_cast<std::chrono::milliseconds>(exitBegan - flowBegan);

  ASSERT_TRUE(flowing) << "no value reached the reading phone";
  EXPECT_LT(longestPause, std::chrono::milliseconds(500));
  EXPECT_EQ(listed, 2u) << "the stalled phone was closed before the exit, " << sinceFlow.count()
                        << " ms after the values began";
  EXPECT_TRUE(unread.has_value()) << "the stalled phone's connection had ended, or held nothing, before the exit";
  EXPECT_GE(sentToBoth, unread.value_or(0) + kServerSystemBufferBytes + kWaitingBytes)
      << "the stalled phone held " << unread.value_or(0) << " bytes unread";
  EXPECT_EQ(exitCode, std::optional<DWORD>(0));
  EXPECT_LT(took, std::chrono::seconds(12));
  // The last bytes the reading phone got before the end of its connection are the closing packet.
  const std::vector<uint8_t> closing = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0,
                                        0,   0,   8,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0};
  ASSERT_GE(tail.size(), closing.size());
  EXPECT_EQ(std::vector<uint8_t>(tail.end() - 28, tail.end()), closing);
}

TEST_F(KestruneProgram, ServesTheExportScriptsScreensToRegisteredPhones) {
  using kestrune::testing::Bytes;
  using kestrune::testing::HeaderBytes;
  using kestrune::testing::Packet;
  using kestrune::testing::TestPhone;
  Program program;
  const auto [main, tcpPort, linkPort, simulatorRunning] = StartServing(program);
  ASSERT_TRUE(main != nullptr && tcpPort != 0 && linkPort != 0);
  ASSERT_TRUE(simulatorRunning);

  TestPhone cdu(static_cast<uint16_t>(tcpPort));
  TestPhone ded(static_cast<uint16_t>(tcpPort));
  TestPhone ufc(static_cast<uint16_t>(tcpPort));
  cdu.Register(2, 3);
  ded.Register(6, 6);
  ufc.Register(1, 6);

  // The screens as the phones must receive them, written out by hand (the same as the server core's tests).
  const std::string list = kestrune::testing::ExpectedUfcListText();
  Bytes listPacket = HeaderBytes(2, 2, 1, 6, static_cast<uint32_t>(list.size()));
  listPacket.insert(listPacket.end(), list.begin(), list.end());
  Bytes cduPacket = HeaderBytes(2, 2, 2, 3, 480);
  const Bytes cduScreen = kestrune::testing::ExpectedCduWayptScreen();
  cduPacket.insert(cduPacket.end(), cduScreen.begin(), cduScreen.end());
  Bytes dedPacket = HeaderBytes(2, 2, 6, 6, 480);
  const Bytes dedScreen = kestrune::testing::ExpectedDedCom1Screen();
  dedPacket.insert(dedPacket.end(), dedScreen.begin(), dedScreen.end());
  struct Run {
    int plane;
    TestPhone* phone;
    const Bytes* expected;
  };
  const Run runs[] = {{2, &cdu, &cduPacket}, {6, &ded, &dedPacket}, {1, &ufc, &listPacket}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.plane);
    kestrune::testing::ChildProcess cockpit;
    ASSERT_TRUE(kestrune::testing::RunSimCockpit(cockpit, static_cast<uint16_t>(linkPort), run.plane, 4));
    const auto display = run.phone->WaitFor([](const Packet& p) { return p.header.dataType == DataType::Display; });
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->bytes, *run.expected);
    const auto values = run.phone->WaitFor([&](const Packet& p) {
      return p.header.dataType == DataType::Values && p.header.planeId == run.plane;
    });
    // Values go out only while the window's watch sees the link sending; its row tells what the watch saw.
    EXPECT_TRUE(values.has_value()) << "simulator row: " << [&] {
      const auto rows = ReadListView(::GetDlgItem(main, 1000), 3);
      return rows.size() > 4 ? rows[4][1] + L" / " + rows[4][2] : std::wstring(L"(none)");
    }();
    EXPECT_TRUE(cockpit.Wait(20000));
  }

  EXPECT_EQ(ExitByQuestion(program, main), std::optional<DWORD>(0));
  const Bytes closing = HeaderBytes(2, 8, 0, 0, 0);
  for (TestPhone* phone : {&cdu, &ded, &ufc}) {
    EXPECT_TRUE(phone->WaitFor([&](const Packet& p) { return p.bytes == closing; }).has_value());
  }
}

}  // namespace
}  // namespace kestrune::probe
