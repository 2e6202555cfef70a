// CSerial and its handle interface under wine. The argument checks need no port. The rest runs only when
// tests/icp/run_serial_pty.sh has mapped a socat pty pair as COM5 (the server's end) and COM6 (the simulated panel's
// end) and set KESTRUNE_ICP_PTY=1; it drives the whole panel path: port manager, listener, frame handler, UdpServer.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>

#include "icp/icp_panel_win32.h"
#include "icp/icp_port_manager.h"
#include "icp/registry_reader_win32.h"
#include "icp/serial_port_api_win32.h"
#include "icp/serial_win32.h"
#include "icp_fakes.h"
#include "net/net_test_support.h"
#include "net/udp_server.h"

namespace kestrune {
namespace {

using Clock = std::chrono::steady_clock;

TEST(SerialHandleInterface, ChecksHandlesAndArguments) {
  for (SerialHandle bad : {SerialHandle{0}, SerialHandle{-1}}) {
    uint32_t written = 7;
    EXPECT_EQ(SerialWrite(bad, "x", 1, &written), 6u);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(SerialOpen(bad, L"COM1"), 6u);
    EXPECT_EQ(SerialSetup(bad, 9600, 8, 0, 0), 6u);
    EXPECT_EQ(SerialStartListener(bad), 6u);
    SerialStopListener(bad);
    SerialSetCallback(bad, nullptr);
    SerialDestroy(bad);
  }
  const SerialHandle handle = SerialCreate();
  ASSERT_TRUE(IsValidSerialHandle(handle));
  EXPECT_EQ(SerialOpen(handle, L""), 87u);
  EXPECT_EQ(SerialOpen(handle, nullptr), 87u);
  EXPECT_EQ(SerialSetup(handle, 128000, 8, 0, 0), 6u);  // valid, but no port
  EXPECT_EQ(SerialSetup(handle, 250000, 8, 0, 0), 87u);
  EXPECT_EQ(SerialSetup(handle, 9600, 9, 0, 0), 87u);
  EXPECT_EQ(SerialSetHandshake(handle, 3), 87u);
  EXPECT_EQ(reinterpret_cast<CSerial*>(handle)->SetHandshake(3), static_cast<DWORD>(E_INVALIDARG));
  EXPECT_EQ(SerialWrite(handle, "x", 1, nullptr), 6u);
  EXPECT_NE(SerialOpen(handle, L"\\\\.\\COM199"), 0u);
  // Stopping a listener that never started returns at once.
  SerialStopListener(handle);
  SerialDestroy(handle);
}

TEST(SerialHandleInterface, TimedIoNeedsOverlappedPort) {
  CSerial serial;
  // NUL is no serial device: the set-up calls inside Open fail, but the port stays open.
  serial.Open(L"NUL", 0, 0, false);
  ASSERT_TRUE(serial.IsOpen());
  DWORD written = 5;
  EXPECT_EQ(serial.Write("abc", 3, &written, nullptr, 100), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(serial.Open(L"NUL", 0, 0, false), static_cast<DWORD>(ERROR_ALREADY_INITIALIZED));
  EXPECT_EQ(serial.Close(), 0u);
  EXPECT_FALSE(serial.IsOpen());
}

// ---- over the pty pair -------------------------------------------------------------------------------------

bool PtyMapped() {
  const char* flag = std::getenv("KESTRUNE_ICP_PTY");
  return flag != nullptr && std::string(flag) == "1";
}

// The simulated panel on COM6: plain blocking I/O with a read time-out.
class PanelPort {
 public:
  PanelPort() {
    handle_ = CreateFileW(L"\\\\.\\COM6", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = 3000;
    SetCommTimeouts(handle_, &timeouts);
  }
  ~PanelPort() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Send(const std::string& frame) {
    DWORD written = 0;
    return WriteFile(handle_, frame.data(), static_cast<DWORD>(frame.size()), &written, nullptr) &&
           written == frame.size();
  }
  // Exactly count bytes, or what arrived before the time-out.
  std::string Receive(size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
      char buffer[256];
      DWORD read = 0;
      const DWORD want = static_cast<DWORD>(std::min(sizeof(buffer), count - bytes.size()));
      if (!ReadFile(handle_, buffer, want, &read, nullptr) || read == 0) break;
      bytes.append(buffer, read);
    }
    return bytes;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

class IcpSerialPty : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PtyMapped()) GTEST_SKIP() << "needs the pty pair of tests/icp/run_serial_pty.sh";
    ASSERT_TRUE(InitWinsock());
    // The DED page the renderer last wrote: row 0 " UHF  242.00  STBY", frequency inverse; row 3 'a' and 'o'.
    const std::string row0 = " UHF  242.00  STBY";
    for (size_t i = 0; i < row0.size(); ++i) display_[2 * i] = static_cast<uint8_t>(row0[i]);
    for (size_t i = 6; i < 12; ++i) display_[2 * i + 1] = kDedInverse;
    display_[2 * (3 * 24 + 1)] = 'a';
    display_[2 * (3 * 24 + 2)] = 'o';

    ASSERT_TRUE(server_.StartOnFreePort());
    peer_.Send("dcsworld,2,0,1,8,6,0,0", server_.GetPort());
    handler_.TakeThrough("plane 6");
    ASSERT_EQ(plane_.Get(), 6);

    manager_.SetSetting("Communications Port (COM5)");
    manager_.OnIcpPortMessage(1);
    ASSERT_TRUE(manager_.IsPortHeld());
    ASSERT_TRUE(panel_.IsOpen());
  }
  void TearDown() override {
    manager_.OnIcpPortMessage(0);
    server_.Close(5);
  }

  std::array<uint8_t, kDedScreenAreaBytes> display_{};
  BmsDedBuffer bms_;
  CurrentPlane plane_;
  testing::RecordingHandler handler_{plane_};
  UdpServer server_{handler_, plane_};
  testing::ScriptPeer peer_;
  DisplayDedLineSource source_{display_, bms_};
  UdpScriptLink script_{server_};
  testing::RecordingKeyboard keyboard_;
  IcpFrameHandler frames_{plane_, source_, script_, keyboard_};
  Win32SerialPortApi serial_;
  Win32RegistryReader registry_;
  testing::RecordingHost host_;
  IcpPortManager manager_{serial_, registry_, host_, frames_};
  PanelPort panel_;
};

TEST_F(IcpSerialPty, AnswersAllFiveLinesOfTheDedPage) {
  ASSERT_TRUE(panel_.Send("@4LCD6"));
  const std::string blank(24, ' ');
  const std::string expected = " UHF  \xB2\xB4\xB2\xAE\xB0\xB0  STBY      " + blank + blank + " @^" +
                               std::string(21, ' ') + blank;
  EXPECT_EQ(panel_.Receive(5 * 24), expected);
  EXPECT_TRUE(host_.Events().empty());
}

TEST_F(IcpSerialPty, KeyAndWheelFramesReachTheScript) {
  ASSERT_TRUE(panel_.Send("$6[20]1]"));
  EXPECT_EQ(peer_.Receive(), "dcsworld,2,0,2,6,6,6,9,17,3031,-1");
  ASSERT_TRUE(panel_.Send("#6[01]07"));
  EXPECT_EQ(peer_.Receive(), "dcsworld,2,0,2,6,6,6,9,17,3020,0.6");
  ASSERT_TRUE(panel_.Send("#6[00]12"));
  EXPECT_EQ(peer_.Receive(), "dcsworld,2,0,2,6,6,6,9,17,3022,0.0");
}

TEST_F(IcpSerialPty, ThousandRepliesArriveWhole) {
  const std::string lines[5] = {" UHF  \xB2\xB4\xB2\xAE\xB0\xB0  STBY      ", std::string(24, ' '),
                                std::string(24, ' '), " @^" + std::string(21, ' '), std::string(24, ' ')};
  int whole = 0;
  for (int n = 0; n < 1000; ++n) {
    const int row = n % 5;
    if (!panel_.Send("@4LCD" + std::to_string(row))) break;
    whole += panel_.Receive(24) == lines[row] ? 1 : 0;
  }
  EXPECT_EQ(whole, 1000);
}

TEST_F(IcpSerialPty, StopWhileThePanelIsSilentReturnsWithinASecond) {
  Sleep(300);
  const auto start = Clock::now();
  manager_.OnIcpPortMessage(0);
  const auto elapsed = Clock::now() - start;
  EXPECT_FALSE(manager_.IsPortHeld());
  EXPECT_LT(elapsed, std::chrono::seconds(1));
  // The port was released: it opens again.
  manager_.OnIcpPortMessage(1);
  EXPECT_TRUE(manager_.IsPortHeld());
  ASSERT_TRUE(panel_.Send("@4LCD3"));
  EXPECT_EQ(panel_.Receive(24), " @^" + std::string(21, ' '));
}

TEST_F(IcpSerialPty, LineSettingsOfThePanelPort) {
  CSerial serial;
  manager_.OnIcpPortMessage(0);  // the port is opened without sharing
  ASSERT_EQ(serial.Open(L"\\\\.\\COM5", 0, 0, true), 0u);
  EXPECT_EQ(SerialSetup(reinterpret_cast<SerialHandle>(&serial), 128000, 8, 0, 0), 0u);
  // A pty keeps no DTR/RTS handshake, so wine reads the mode back as 0; the call itself must succeed.
  EXPECT_EQ(serial.SetHandshake(1), 0u);
  EXPECT_EQ(serial.GetDataBits(), 8);
  EXPECT_EQ(serial.GetParity(), 0);
  EXPECT_EQ(serial.GetStopBits(), 0);
  EXPECT_EQ(serial.SetReadMode(2), static_cast<DWORD>(E_INVALIDARG));
  // A write the driver takes at once succeeds within the bounded wait.
  uint32_t written = 0;
  EXPECT_EQ(SerialWrite(reinterpret_cast<SerialHandle>(&serial), "@", 1, &written), 0u);
  EXPECT_EQ(written, 1u);
  EXPECT_EQ(panel_.Receive(1), "@");
}

TEST_F(IcpSerialPty, TheMappedPortIsListed) {
  std::vector<ComPortEntry> ports;
  Win32RegistryReader registry;
  EnumerateComPorts(registry, ports);
  bool listed = false;
  for (const ComPortEntry& entry : ports) listed |= entry.port == "COM5" && entry.number == 5;
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace kestrune
