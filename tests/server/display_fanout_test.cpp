// The simulator handlers and the fan-out, with loopback TCP pairs as clients and a recording script link.
#include "server/display_fanout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "fanout_test_support.h"
#include "indication/display_lock.h"

namespace kestrune {
namespace {

using testing::ExpectedCduWayptScreen;
using testing::ExpectedDedCom1Screen;
using testing::HeaderBytes;
using testing::LoopbackPair;
using testing::ReadTextFile;
using testing::RecordingEffects;
using testing::RecordingScriptLink;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

const std::string kDisplays = std::string(KESTRUNE_SOURCE_DIR) + "/tools/simcockpit/displays/";
const std::string kSeparator = "-----------------------------------------\n";

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Concat(Bytes a, const std::string& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DisplayFanOutTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDisplayLock(); }

  // A client registered for the plane and devices.
  LoopbackPair& AddClient(int32_t planeId, std::set<int32_t> devices) {
    pairs.push_back(std::make_unique<LoopbackPair>());
    auto locked = clients.Lock();
    ClientRecord& record = locked.AddClient(pairs.back()->server);
    record.planeId = planeId;
    record.devices = std::move(devices);
    return *pairs.back();
  }

  // Hands one script line's header and data to the data handler, as UdpServer does.
  int Deliver(uint32_t type, uint16_t plane, uint16_t device, const std::string& data) {
    PacketHeader header;
    InitPacketHeader(header);
    header.source = Source::Script;
    header.dataType = type;
    header.planeId = plane;
    header.device = device;
    header.dataLength = static_cast<uint32_t>(data.size());
    // Writable, with one byte after the data.
    std::vector<uint8_t> buffer(data.begin(), data.end());
    buffer.push_back(0);
    return fanOut.OnDcsData(kInvalidSocket, header, buffer.data(), static_cast<int>(data.size()), {kLoopbackAddress, 1});
  }

  CurrentPlane plane;
  ClientList clients{300};
  RecordingScriptLink link;
  RecordingEffects effects;
  DisplayFanOut fanOut{plane, clients, link, &effects};
  std::vector<std::unique_ptr<LoopbackPair>> pairs;
};

TEST_F(DisplayFanOutTest, ValuesReachOnlyClientsOfTheCurrentPlaneWhileTheLinkSends) {
  plane.Exchange(6);
  LoopbackPair& withDevice = AddClient(6, {17});
  LoopbackPair& withoutDevices = AddClient(6, {});
  LoopbackPair& otherPlane = AddClient(2, {17});
  const std::string values = "0.1,0.2,0.3,0.4,0.5";  // 19 bytes
  const Bytes expected = Concat(HeaderBytes(2, 4, 6, 17, 19), values);
  ASSERT_EQ(expected.size(), 47u);

  EXPECT_EQ(Deliver(4, 6, 17, values), 1);
  EXPECT_EQ(withDevice.ReadAll(), expected);
  EXPECT_EQ(withoutDevices.ReadAll(), expected);
  EXPECT_TRUE(otherPlane.ReadAll().empty());

  for (LinkState state : {LinkState::Silent, LinkState::Gone, LinkState::NotEvaluated}) {
    link.state = state;
    EXPECT_EQ(Deliver(4, 6, 17, values), 1);
    EXPECT_TRUE(withDevice.ReadAll(50).empty()) << static_cast<int>(state);
  }
  EXPECT_EQ(effects.Take(), Lines(4, "blink"));
}

TEST_F(DisplayFanOutTest, ValuesLineLongerThanTheForwardBufferIsDropped) {
  LoopbackPair& client = AddClient(0, {});
  const std::string fits(kMaxForwardedValuesLength, 'v');
  Deliver(4, 0, 25, fits + "w");
  EXPECT_TRUE(client.ReadAll(100).empty());
  Deliver(4, 0, 25, fits);
  EXPECT_EQ(client.ReadAll(), Concat(HeaderBytes(2, 4, 0, 25, 10212), fits));
}

TEST_F(DisplayFanOutTest, CduExportGivesRegisteredClientsTheExactScreenPacket) {
  plane.Exchange(2);
  LoopbackPair& cdu = AddClient(2, {3});
  LoopbackPair& captureOnly = AddClient(2, {101, 102});
  LoopbackPair& otherPlane = AddClient(6, {3});
  const Bytes expected = Concat(HeaderBytes(2, 2, 2, 3, 480), ExpectedCduWayptScreen());

  EXPECT_EQ(Deliver(2, 2, 3, ReadTextFile(kDisplays + "a10c_cdu_waypt.txt")), 1);
  const Bytes received = cdu.ReadAll();
  ASSERT_EQ(received.size(), 508u);
  EXPECT_EQ(received, expected);
  EXPECT_TRUE(captureOnly.ReadAll(50).empty());
  EXPECT_TRUE(otherPlane.ReadAll(50).empty());

  const auto shown = fanOut.CopyDisplayBuffer();
  EXPECT_EQ(testing::DescribeScreen(Bytes(shown.begin(), shown.end())),
            testing::DescribeScreen(ExpectedCduWayptScreen()));
  EXPECT_EQ(Bytes(shown.begin(), shown.end()), ExpectedCduWayptScreen());
  EXPECT_EQ(effects.Take(), (Lines{"blink", "invalidate cdu"}));
  EXPECT_TRUE(link.Take().empty());
}

TEST_F(DisplayFanOutTest, DedExportGivesTheScreenThenZeros) {
  plane.Exchange(6);
  LoopbackPair& ded = AddClient(6, {6});
  Deliver(2, 6, 6, ReadTextFile(kDisplays + "f16c_ded_com1.txt"));
  EXPECT_EQ(ded.ReadAll(), Concat(HeaderBytes(2, 2, 6, 6, 480), ExpectedDedCom1Screen()));
  EXPECT_EQ(effects.Take(), (Lines{"blink", "invalidate ded"}));
}

TEST_F(DisplayFanOutTest, FaListIsFlattenedWithNullAndLineFeeds) {
  plane.Exchange(1);
  LoopbackPair& ufc = AddClient(1, {6, 102});
  LoopbackPair& other = AddClient(1, {3});
  const std::string text = kSeparator + "Alpha\n1\n" + kSeparator + "Beta\n" + kSeparator + "Gamma\nx\ny\n";
  const std::string expectedText = "Alpha,1,Beta,NULL,Gamma,x\ny";
  Deliver(2, 1, 6, text);
  EXPECT_EQ(ufc.ReadAll(), Concat(HeaderBytes(2, 2, 1, 6, static_cast<uint32_t>(expectedText.size())), expectedText));
  EXPECT_TRUE(other.ReadAll(50).empty());
}

TEST_F(DisplayFanOutTest, ExportOfAnotherPlaneChangesThePlaneAndIsNotShown) {
  plane.Exchange(6);
  LoopbackPair& client = AddClient(2, {3});
  Deliver(2, 2, 3, ReadTextFile(kDisplays + "a10c_cdu_waypt.txt"));
  EXPECT_EQ(plane.Get(), 2);
  EXPECT_EQ(link.TakeTexts(), (Lines{"dcsworld,2,0,2,4,2,0,0,0", "dcsworld,2,0,2,7,1,3,1,1", "dcsworld,2,0,2,7,1,6,1,1"}));
  EXPECT_TRUE(client.ReadAll(50).empty());
  EXPECT_EQ(effects.Take(), (Lines{"blink", "status 1"}));
}

TEST_F(DisplayFanOutTest, UnnumberedExportIsIdentifiedOrDroppedButAlwaysDebugged) {
  effects.debugVisible = true;
  plane.Exchange(2);
  LoopbackPair& client = AddClient(2, {3});
  Deliver(2, 0, 3, ReadTextFile(kDisplays + "a10c_cdu_waypt.txt"));
  EXPECT_EQ(client.ReadAll().size(), 508u);
  EXPECT_EQ(effects.Take(), (Lines{"blink", "debug device 3 LowerLeftCornerCDU", "invalidate cdu"}));

  Deliver(2, 0, 3, kSeparator + "Nothing\nknown\n");
  EXPECT_TRUE(client.ReadAll(50).empty());
  EXPECT_EQ(effects.Take(), (Lines{"blink", "debug device 3 Nothing"}));
  EXPECT_EQ(plane.Get(), 2);
}

struct PlaneCase {
  int plane;
  const char* name;
  const char* status;
  Lines lines;
};

TEST_F(DisplayFanOutTest, PlaneChangesSetNameStatusAndScriptLines) {
  const PlaneCase cases[] = {
      {7, "F/16C Viper for BMS", "status 1", {}},
      {0, "Unknown", "status 0", {}},
      {9, "Unknown", "status 0", {}},
      {-1, "Unknown", "status 0", {}},
      {2, "A10-C Warthog", "status 1",
       {"dcsworld,2,0,2,4,2,0,0,0", "dcsworld,2,0,2,7,1,3,1,1", "dcsworld,2,0,2,7,1,6,1,1"}},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.plane);
    EXPECT_EQ(fanOut.OnPlaneChanged(c.plane), 1);
    EXPECT_EQ(plane.Get(), c.plane);
    EXPECT_EQ(fanOut.CurrentPlaneName(), c.name);
    EXPECT_EQ(effects.Take(), Lines{c.status});
    const auto lines = link.Take();
    Lines texts;
    for (const auto& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines);
    if (lines.size() == 3) {
      EXPECT_GE(lines[2].at - lines[1].at, std::chrono::milliseconds(kRegistrationGapMs));
    }
  }
}

TEST_F(DisplayFanOutTest, ConnectionRegistersDisplaysThenTellsEveryClient) {
  plane.Exchange(2);
  LoopbackPair& first = AddClient(2, {3});
  LoopbackPair& second = AddClient(0, {});
  EXPECT_EQ(fanOut.OnDcsConnected(kAllClients), 1);

  const auto lines = link.Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "dcsworld,2,0,2,7,1,3,1,1");
  EXPECT_EQ(lines[1].text, "dcsworld,2,0,2,7,1,6,1,1");
  EXPECT_GE(lines[1].at - lines[0].at, std::chrono::milliseconds(kRegistrationGapMs));
  const Bytes connected = Concat(HeaderBytes(2, 9, 0, 0, 1), std::string("1"));
  EXPECT_EQ(first.ReadAll(), connected);
  EXPECT_EQ(second.ReadAll(), connected);
  EXPECT_EQ(plane.Get(), 0);
  EXPECT_EQ(effects.Take(), Lines{"capture start"});
}

TEST_F(DisplayFanOutTest, LinkChangesSendTheirStatusWithTheCurrentPlane) {
  plane.Exchange(2);
  LoopbackPair& first = AddClient(2, {3});
  LoopbackPair& second = AddClient(6, {6});

  EXPECT_EQ(fanOut.OnDcsPaused(kAllClients), 1);
  EXPECT_EQ(fanOut.OnDcsResumed(kAllClients), 1);
  const Bytes pausedResumed =
      Concat(Concat(HeaderBytes(2, 9, 2, 0, 1), std::string("2")), Concat(HeaderBytes(2, 9, 2, 0, 1), std::string("3")));
  EXPECT_EQ(first.ReadAll(), pausedResumed);
  EXPECT_EQ(second.ReadAll(), pausedResumed);
  EXPECT_EQ(plane.Get(), 2);
  EXPECT_TRUE(effects.Take().empty());

  // Only the client with that socket.
  EXPECT_EQ(fanOut.OnDcsPaused(second.server), 1);
  EXPECT_TRUE(first.ReadAll(50).empty());
  EXPECT_EQ(second.ReadAll(), Concat(HeaderBytes(2, 9, 2, 0, 1), std::string("2")));

  EXPECT_EQ(fanOut.OnDcsDisconnected(kAllClients), 1);
  const Bytes gone = Concat(HeaderBytes(2, 9, 0, 0, 1), std::string("0"));
  EXPECT_EQ(first.ReadAll(), gone);
  EXPECT_EQ(second.ReadAll(), gone);
  EXPECT_EQ(plane.Get(), 0);
  EXPECT_EQ(fanOut.CurrentPlaneName(), "Unknown");
  EXPECT_EQ(effects.Take(), (Lines{"status 0", "capture stop"}));
  EXPECT_TRUE(link.Take().empty());
}

// A client that never reads is closed once its packets have waited out the send time-out (or its queue is full);
// the client beside it gets every packet, and the whole run stays within a few send time-outs.
TEST_F(DisplayFanOutTest, StalledClientIsClosedAndDoesNotStopTheOthers) {
  LoopbackPair& stalled = AddClient(0, {});
  LoopbackPair& healthy = AddClient(0, {});

  const std::string values(8000, 'v');
  const size_t packetSize = kPacketHeaderSize + values.size();
  constexpr int kPackets = 2000;  // 16 MB: far more than the socket buffers of a peer that does not read
  std::atomic<size_t> healthyBytes{0};
  std::thread reader([&] {
    const size_t total = packetSize * kPackets;
    while (healthyBytes < total) {
      const size_t got = healthy.Read(std::min<size_t>(65536, total - healthyBytes), 30000).size();
      if (got == 0) break;
      healthyBytes += got;
    }
  });

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPackets; ++i) {
    // The script's pace: values never come faster than a phone that reads can take them. A burst beyond that
    // would wait in the healthy client's queue until it, too, timed out.
    while (packetSize * i > healthyBytes + 1024 * 1024 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Deliver(4, 0, 25, values);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  reader.join();

  EXPECT_EQ(healthyBytes.load(), packetSize * kPackets);
  {
    auto locked = clients.Lock();
    EXPECT_TRUE(locked.Find(stalled.server)->IsClosing());
    EXPECT_FALSE(locked.Find(healthy.server)->IsClosing());
  }
  EXPECT_LT(elapsed, std::chrono::seconds(10));
}

}  // namespace
}  // namespace kestrune
