// The capture stream's recipients over the real client list and loopback connections: who is registered, who
// receives a frame, and a phone that never reads is closed by the send time-out while the other keeps receiving.
#include "capture/client_list_recipients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "net/socket_api.h"

namespace kestrune {
namespace {

constexpr int kPhoneSendTimeoutMs = 200;  // short, so the stalled phone's test is quick

// A listening socket on 127.0.0.1 and phones connected to it: `phone` is the phone's end, `server` the end the
// client list sends on.
class LoopbackPhones {
 public:
  LoopbackPhones() {
    InitWinsock();
    listener_ = CreateTcpSocket();
    EXPECT_EQ(BindSocket(listener_, {ParseDottedIpv4("127.0.0.1").value(), 0}), 0);
    EXPECT_EQ(ListenSocket(listener_), 0);
    port_ = LocalEndpoint(listener_)->port;
  }
  ~LoopbackPhones() {
    for (auto& pair : pairs_) {
      CloseSocket(pair.phone);
      CloseSocket(pair.server);
    }
    CloseSocket(listener_);
  }
  struct Pair {
    SocketHandle phone = kInvalidSocket;
    SocketHandle server = kInvalidSocket;
  };
  Pair Connect() {
    Pair pair;
    pair.phone = ConnectWithTimeout("127.0.0.1", port_, 5);
    pair.server = AcceptSocket(listener_);
    SetSendTimeout(pair.server, kPhoneSendTimeoutMs);  // as the client registry sets it when it accepts
    pairs_.push_back(pair);
    return pair;
  }

 private:
  SocketHandle listener_ = kInvalidSocket;
  uint16_t port_ = 0;
  std::vector<Pair> pairs_;
};

std::vector<uint8_t> ReadExactly(SocketHandle socket, size_t count) {
  std::vector<uint8_t> got;
  while (got.size() < count && WaitReadable(socket, 3000) == WaitResult::Ready) {
    uint8_t buffer[4096];
    const int n = ReceiveBytes(socket, buffer, static_cast<int>(std::min(sizeof buffer, count - got.size())));
    if (n <= 0) break;
    got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

void Register(ClientList& clients, SocketHandle socket, int32_t plane, std::set<int32_t> devices) {
  auto locked = clients.Lock();
  ClientRecord& record = locked.AddClient(socket);
  record.planeId = plane;
  record.devices = std::move(devices);
}

TEST(CaptureRecipients, RegisteredViewportsAndWhoReceivesAFrame) {
  LoopbackPhones phones;
  ClientList clients;
  const auto both = phones.Connect();
  const auto right = phones.Connect();
  const auto other = phones.Connect();
  Register(clients, both.server, 2, {3, 101, 102});
  Register(clients, right.server, 2, {102});
  Register(clients, other.server, 6, {101, 102});
  ClientListCaptureRecipients recipients(clients);

  EXPECT_EQ(recipients.Registered(2), (CaptureWanted{true, true}));
  EXPECT_EQ(recipients.Registered(6), (CaptureWanted{true, true}));
  EXPECT_EQ(recipients.Registered(1), (CaptureWanted{false, false}));

  const std::vector<uint8_t> frame1 = BuildFramePacket(1, std::vector<uint8_t>{0xFF, 0xD8, 1, 0xFF, 0xD9});
  const std::vector<uint8_t> frame2 = BuildFramePacket(2, std::vector<uint8_t>{0xFF, 0xD8, 2, 2, 0xFF, 0xD9});
  recipients.SendFrame(2, 101, frame1);
  recipients.SendFrame(2, 102, frame2);

  std::vector<uint8_t> expectedBoth = frame1;
  expectedBoth.insert(expectedBoth.end(), frame2.begin(), frame2.end());
  EXPECT_EQ(ReadExactly(both.phone, expectedBoth.size()), expectedBoth);
  EXPECT_EQ(ReadExactly(right.phone, frame2.size()), frame2);
  EXPECT_EQ(WaitReadable(right.phone, 100), WaitResult::TimedOut);
  EXPECT_EQ(WaitReadable(other.phone, 100), WaitResult::TimedOut);  // another plane
}

// A phone that never reads is closed within the send time-out, and frames for it never hold the sender up. The
// phone beside it gets whole frames, in the order they were made, up to the last one: a frame it has not started
// when the next is made is replaced by it.
TEST(CaptureRecipients, APhoneThatNeverReadsIsClosedAndTheOtherKeepsReceiving) {
  LoopbackPhones phones;
  ClientList clients(kPhoneSendTimeoutMs);
  const auto stalled = phones.Connect();
  const auto healthy = phones.Connect();
  Register(clients, stalled.server, 2, {101});
  Register(clients, healthy.server, 2, {101});
  ClientListCaptureRecipients recipients(clients);

  constexpr uint8_t kFrames = 80;  // 20 MB: far more than the loopback buffers of the stalled phone hold
  const auto frame = [](uint8_t number) {
    std::vector<uint8_t> jpeg(256 * 1024, 0x5A);
    jpeg[0] = number;
    return BuildFramePacket(1, jpeg);
  };
  const size_t frameSize = frame(0).size();
  std::vector<uint8_t> numbers;
  std::thread reader([&] {
    while (numbers.empty() || numbers.back() != kFrames) {
      const std::vector<uint8_t> got = ReadExactly(healthy.phone, frameSize);
      if (got.size() != frameSize) break;
      const uint8_t number = got[kPacketHeaderSize];
      std::vector<uint8_t> expected = frame(number);
      if (got != expected) break;
      numbers.push_back(number);
    }
  });
  for (uint8_t i = 1; i <= kFrames; ++i) recipients.SendFrame(2, 101, frame(i));
  reader.join();

  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.back(), kFrames);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
  const auto stalledClosed = [&] {
    auto locked = clients.Lock();
    return locked.Find(stalled.server)->IsClosing();
  };
  for (int i = 0; i < 500 && !stalledClosed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto locked = clients.Lock();
  for (ClientRecord& record : locked) {
    EXPECT_EQ(record.IsClosing(), record.socket == stalled.server);
  }
}

}  // namespace
}  // namespace kestrune
