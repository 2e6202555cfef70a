// The sending rules of one client, over a loopback pair whose buffers are kept small so that a phone that does
// not read fills them at once: what waits, what is replaced, what closes the client.
#include "server/client_sender.h"

#include <gtest/gtest.h>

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
