// The sending rules of one client, over a loopback pair whose buffers are kept small so that a phone that does
// not read fills them at once: what waits, what is replaced, what closes the client.
#include "server/client_sender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "fanout_test_support.h"

namespace kestrune {
namespace {

using testing::HeaderBytes;
using testing::LoopbackPair;
using Bytes = std::vector<uint8_t>;

// A server packet of the type for the device, its data `size` bytes of `fill`.
Bytes MakePacket(uint32_t type, uint16_t device, size_t size, uint8_t fill) {
  Bytes packet = HeaderBytes(2, type, 2, device, static_cast<uint32_t>(size));
  packet.resize(packet.size() + size, fill);
  return packet;
}

Bytes Concat(std::initializer_list<const Bytes*> parts) {
  Bytes all;
  for (const Bytes* part : parts) all.insert(all.end(), part->begin(), part->end());
  return all;
}

// A pair whose phone end takes little before the server's sends would have to wait.
class SmallBufferPair : public LoopbackPair {
 public:
  SmallBufferPair() { SetReceiveBufferSize(phone, 8192); }
};
constexpr int kSmallSystemBuffer = 8192;

bool WaitUntil(const std::function<bool()>& done, int waitMs = 10000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(LatestOnlyKey, DisplaysAndFramesShowTheNewestStateOfTheirDevice) {
  struct Case {
    Bytes packet;
    std::optional<LatestOnlyKey> key;
  };
  const Case cases[] = {
      {MakePacket(DataType::Display, 3, 480, 0), LatestOnlyKey{DataType::Display, 3}},
      {MakePacket(DataType::Display, 6, 40, 0), LatestOnlyKey{DataType::Display, 6}},
      {MakePacket(DataType::JpegFrame, 2, 10, 0), LatestOnlyKey{DataType::JpegFrame, 2}},
      {MakePacket(DataType::Values, 25, 10, 0), std::nullopt},
      {MakePacket(DataType::LinkStatus, 0, 1, '1'), std::nullopt},
      {MakePacket(DataType::Ping, 0, 0, 0), std::nullopt},  // the closing packet
      {Bytes(27, 0), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LatestOnlyKeyOf(c.packet), c.key) << c.packet.size();
}

// While a phone does not read: a newer screen or frame takes the place of a waiting one of the same device, the
// packet already on the wire is finished first, and everything else arrives, in the order it was handed over.
TEST(ClientSender, NewestStateTakesTheWaitingPlaceAndTheRestArrivesInOrder) {
  SmallBufferPair pair;
  ClientSender sender(pair.server, {5000, 64u << 20, kSmallSystemBuffer});

  const Bytes onTheWire = MakePacket(DataType::JpegFrame, 1, 128 * 1024, 0xA0);
  ASSERT_TRUE(sender.Send(onTheWire));
  ASSERT_GT(sender.QueuedBytes(), 0u) << "the phone's buffers took the whole frame";

  const Bytes cdu1 = MakePacket(DataType::Display, 3, 480, '1');
  const Bytes values = MakePacket(DataType::Values, 17, 19, 'v');
  const Bytes cdu2 = MakePacket(DataType::Display, 3, 480, '2');
  const Bytes frame1 = MakePacket(DataType::JpegFrame, 1, 3000, 0xA1);
  const Bytes status = MakePacket(DataType::LinkStatus, 0, 1, '1');
  const Bytes frame2 = MakePacket(DataType::JpegFrame, 1, 2000, 0xA2);
  const Bytes ded = MakePacket(DataType::Display, 6, 480, 'D');
  const Bytes cdu3 = MakePacket(DataType::Display, 3, 480, '3');
  for (const Bytes* packet : {&cdu1, &values, &cdu2, &frame1, &status, &frame2, &ded, &cdu3}) {
    EXPECT_TRUE(sender.Send(*packet));
  }

  const Bytes expected = Concat({&onTheWire, &cdu3, &values, &frame2, &status, &ded});
  const Bytes received = pair.Read(expected.size(), 20000);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
  EXPECT_TRUE(pair.ReadAll(100).empty());
  EXPECT_TRUE(sender.IsIdle());
  EXPECT_FALSE(sender.IsClosing());
}

// Packets handed over while whole packets wait for a full socket go behind them, also in the moments when the
// phone has just made room and the writer has not yet sent what waits. The phone drains its buffers a little at a
// time, and numbered packets are handed over right after each read: every packet arrives whole and in the order it
// was made. The packets are small, so the socket takes each one whole or not at all and what waits are whole
// packets, none partly on the wire.
TEST(ClientSender, APacketHandedOverWhileWholePacketsWaitGoesBehindThem) {
  SmallBufferPair pair;
  ClientSender sender(pair.server, {60000, 64u << 20, kSmallSystemBuffer});
  constexpr size_t kNumberSize = 4;
  const auto numbered = [](uint32_t number) {
    Bytes packet = MakePacket(DataType::Values, 25, kNumberSize, 0);
    for (size_t i = 0; i < kNumberSize; ++i) packet[kPacketHeaderSize + i] = static_cast<uint8_t>(number >> (8 * i));
    return packet;
  };
  const size_t packetSize = kPacketHeaderSize + kNumberSize;

  uint32_t made = 0;
  while (sender.QueuedBytes() == 0 && made < 1000000) ASSERT_TRUE(sender.Send(numbered(made++)));
  ASSERT_GT(sender.QueuedBytes(), 0u) << "the phone's buffers took everything";
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(sender.Send(numbered(made++)));

  // Each round the phone reads a little, and more is handed over than it read, so packets keep waiting.
  Bytes received;
  int handedWhileWaiting = 0;
  for (int round = 0; round < 300; ++round) {
    uint8_t buffer[512];
    if (WaitReadable(pair.phone, 50) == WaitResult::Ready) {
      const int count = ReceiveBytes(pair.phone, buffer, sizeof buffer);
      ASSERT_GT(count, 0);
      received.insert(received.end(), buffer, buffer + count);
    }
    for (int i = 0; i < 24; ++i) {
      if (sender.QueuedBytes() > 0) ++handedWhileWaiting;
      ASSERT_TRUE(sender.Send(numbered(made++)));
    }
  }
  EXPECT_GT(handedWhileWaiting, 1000);

  const Bytes rest = pair.Read(made * packetSize - received.size(), 20000);
  received.insert(received.end(), rest.begin(), rest.end());
  ASSERT_EQ(received.size(), made * packetSize);
  for (uint32_t number = 0; number < made; ++number) {
    const Bytes got(received.begin() + number * packetSize, received.begin() + (number + 1) * packetSize);
    ASSERT_TRUE(got == numbered(number)) << "packet " << number << " of " << made;
  }
  EXPECT_FALSE(sender.IsClosing());
}

// A phone that keeps taking bytes, but fewer than it is handed, is closed once its oldest waiting packet has waited
// out the time-out: values are never replaced, so what it gets would only grow older. A phone that keeps up with
// the same packets stays.
TEST(ClientSender, APhoneWhoseOldestPacketWaitsOutTheTimeOutIsClosedThoughItStillTakesBytes) {
  constexpr int kTimeoutMs = 1000;
  SmallBufferPair slowPair;
  LoopbackPair fastPair;
  ClientSender slow(slowPair.server, {kTimeoutMs, 64u << 20, kSmallSystemBuffer});
  ClientSender fast(fastPair.server, {kTimeoutMs, 64u << 20, kSmallSystemBuffer});

  // The slow phone takes 1 KB every 10 ms (100 KB/s), the fast one all that has arrived.
  std::atomic<bool> stop{false};
  std::atomic<size_t> slowTaken{0};
  std::thread slowReader([&] {
    uint8_t buffer[1024];
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (WaitReadable(slowPair.phone, 0) != WaitResult::Ready) continue;
      const int count = ReceiveBytes(slowPair.phone, buffer, sizeof buffer);
      if (count <= 0) break;
      slowTaken += static_cast<size_t>(count);
    }
  });
  std::thread fastReader([&] {
    while (!stop) fastPair.ReadAll(20);
  });

  // 2 KB every 5 ms (400 KB/s) to both, until the slow phone is closed or 8 s have passed.
  const Bytes values = MakePacket(DataType::Values, 25, 2000, 'v');
  const auto start = std::chrono::steady_clock::now();
  size_t takenWhenClosed = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
    fast.Send(values);
    if (!slow.Send(values)) {
      takenWhenClosed = slowTaken.load();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop = true;
  slowReader.join();
  fastReader.join();

  EXPECT_TRUE(slow.IsClosing()) << "the slow phone was served " << slowTaken.load() << " bytes and never closed";
  EXPECT_EQ(slow.QueuedBytes(), 0u);
  EXPECT_GT(takenWhenClosed, 16u * 1024) << "the slow phone took bytes all along";
  EXPECT_FALSE(fast.IsClosing());
}

// A phone that stops reading never makes a producer wait: frames for it replace each other, so its queue stays
// small, and once nothing has gone out for the time-out it is closed and its queue freed.
TEST(ClientSender, StalledPhoneIsClosedWithinTheTimeOutAndItsQueueFreed) {
  SmallBufferPair pair;
  ClientSender sender(pair.server, {300, kClientQueueLimitBytes, kSmallSystemBuffer});
  const size_t frameSize = 256 * 1024;
  for (int i = 0; i < 200; ++i) {  // 50 MB handed over
    if (!sender.Send(MakePacket(DataType::JpegFrame, static_cast<uint16_t>(1 + i % 2), frameSize, 0x11))) break;
    EXPECT_LE(sender.QueuedBytes(), 3 * (frameSize + kPacketHeaderSize));
  }
  ASSERT_TRUE(WaitUntil([&] { return sender.IsClosing(); }));
  EXPECT_EQ(sender.QueuedBytes(), 0u);
  EXPECT_FALSE(sender.Send(MakePacket(DataType::LinkStatus, 0, 1, '0')));
}

// Packets that must not be replaced fill the queue of a phone that does not read; the one that would take it
// past its bound closes the client instead.
TEST(ClientSender, QueueBeyondItsBoundClosesTheClient) {
  SmallBufferPair pair;
  ClientSender sender(pair.server, {60000, 64 * 1024, kSmallSystemBuffer});
  const Bytes values = MakePacket(DataType::Values, 25, 8000, 'v');
  int accepted = 0;
  while (accepted < 1000 && sender.Send(values)) ++accepted;
  EXPECT_GE(accepted, 8);  // the bound's worth at least
  EXPECT_LT(accepted, 1000);
  EXPECT_TRUE(sender.IsClosing());
  EXPECT_EQ(sender.QueuedBytes(), 0u);
}

// The last packet goes behind what waits, and nothing is taken after it.
TEST(ClientSender, NothingFollowsTheLastPacket) {
  SmallBufferPair pair;
  ClientSender sender(pair.server, {5000, 64u << 20, kSmallSystemBuffer});
  const Bytes waiting = MakePacket(DataType::Values, 25, 128 * 1024, 'w');
  const Bytes closing = HeaderBytes(2, 8, 0, 0, 0);
  ASSERT_TRUE(sender.Send(waiting));
  ASSERT_TRUE(sender.SendLast(closing));
  EXPECT_FALSE(sender.Send(MakePacket(DataType::LinkStatus, 0, 1, '0')));
  EXPECT_FALSE(sender.IsClosing());

  const Bytes expected = Concat({&waiting, &closing});
  EXPECT_TRUE(pair.Read(expected.size(), 20000) == expected);
  EXPECT_TRUE(pair.ReadAll(100).empty());
}

}  // namespace
}  // namespace kestrune
