#pragma once
// Test helpers for the fan-out: connected loopback TCP pairs that stand for clients, a script link that records
// its lines, effects that record their calls, and the expected screens written out by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/display_fanout.h"
#include "base/number_format.h"
#include "net/socket_api.h"
#include "script_lines.h"

namespace kestrune::testing {

// One connected TCP pair on 127.0.0.1: `server` is the server's end (the client record's socket), `phone` is the
// client's end, read by the test.
class LoopbackPair {
 public:
  LoopbackPair() {
    InitWinsock();
    SocketHandle listening = CreateTcpSocket();
    EXPECT_EQ(BindSocket(listening, {kLoopbackAddress, 0}), 0);
    EXPECT_EQ(ListenSocket(listening, 4), 0);
    const uint16_t port = LocalEndpoint(listening).value_or(Ipv4Endpoint{}).port;
    phone = ConnectWithTimeout("127.0.0.1", port, 5);
    EXPECT_EQ(WaitReadable(listening, 5000), WaitResult::Ready);
    server = AcceptSocket(listening);
    CloseSocket(listening);
    EXPECT_NE(phone, kInvalidSocket);
    EXPECT_NE(server, kInvalidSocket);
    SetSendTimeout(server, kClientSendTimeoutMs);
  }
  ~LoopbackPair() {
    CloseSocket(phone);
    CloseSocket(server);
  }
  LoopbackPair(const LoopbackPair&) = delete;
  LoopbackPair& operator=(const LoopbackPair&) = delete;

  // Every byte that arrives at the phone until nothing more comes for quietMs.
  std::vector<uint8_t> ReadAll(int quietMs = 150) {
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    while (WaitReadable(phone, quietMs) == WaitResult::Ready) {
      const int count = ReceiveBytes(phone, buffer, sizeof buffer);
      if (count <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
  }
  // Exactly `count` bytes, or fewer when they do not come within waitMs.
  std::vector<uint8_t> Read(size_t count, int waitMs = 5000) {
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (bytes.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || WaitReadable(phone, static_cast<int>(left.count())) != WaitResult::Ready) break;
      const int wanted = static_cast<int>(std::min(sizeof buffer, count - bytes.size()));
      const int got = ReceiveBytes(phone, buffer, wanted);
      if (got <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
  }

  SocketHandle server = kInvalidSocket;
  SocketHandle phone = kInvalidSocket;
};

// The script link: records each line with the time it was sent; the link state is set by the test.
class RecordingScriptLink final : public IScriptLink {
 public:
  struct Line {
    std::string text;
    std::chrono::steady_clock::time_point at;
  };
  bool SendLine(std::string_view line) override {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.push_back({std::string(line), std::chrono::steady_clock::now()});
    return true;
  }
  LinkState GetLinkState() const override { return state; }
  std::vector<Line> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    return std::move(lines_);
  }
  std::vector<std::string> TakeTexts() {
    std::vector<std::string> texts;
    for (Line& line : Take()) texts.push_back(std::move(line.text));
    return texts;
  }

  LinkState state = LinkState::Sending;

 private:
  std::mutex lock_;
  std::vector<Line> lines_;
};

// Records every effect as a word.
class RecordingEffects final : public IFanOutEffects {
 public:
  void PostPlaneStatus(bool known) override { Add(known ? "status 1" : "status 0"); }
  void BlinkIncoming() override { Add("blink"); }
  void InvalidateCdu() override { Add("invalidate cdu"); }
  void InvalidateDed() override { Add("invalidate ded"); }
  bool IsDebugViewVisible() override { return debugVisible; }
  void UpdateDebugView(const PacketHeader& header, const IndicationNode* list, const uint8_t*, int) override {
    Add("debug device " + FormatInt(header.device) + (list != nullptr ? " " + list->name : ""));
  }
  void StartCapture() override { Add("capture start"); }
  void StopCapture() override { Add("capture stop"); }

  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    return std::move(events_);
  }
  bool debugVisible = false;

 private:
  void Add(std::string event) {
    std::lock_guard<std::mutex> guard(lock_);
    events_.push_back(std::move(event));
  }
  std::mutex lock_;
  std::vector<std::string> events_;
};

// The 28 header bytes, written out field by field.
std::vector<uint8_t> HeaderBytes(uint32_t source, uint32_t type, uint16_t plane, uint16_t device, uint32_t length);

// The 480 screen bytes of the simulated cockpit's A-10C CDU WAYPT page (tools/simcockpit/displays), and the 480
// bytes of its F-16C DED COM 1 page (the DED in the first 240, zeros after).
std::vector<uint8_t> ExpectedCduWayptScreen();
std::vector<uint8_t> ExpectedDedCom1Screen();
// The list text of its F/A-18C up-front controller page.
std::string ExpectedUfcListText();


}  // namespace kestrune::testing

namespace kestrune::testing {
// A screen of 2-byte cells as rows of text ('~' empty, {n} for cells of 0x80 and above), for readable failures.
std::string DescribeScreen(const std::vector<uint8_t>& screen);
}  // namespace kestrune::testing
