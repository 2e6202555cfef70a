// The one server core's switch and its shutdown order, over loopback with simulated phones.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "fanout_test_support.h"
#include "indication/display_lock.h"
#include "server/server_core.h"
#include "test_phone.h"

namespace kestrune {
namespace {

using testing::Packet;
using testing::RecordingEffects;
using testing::TestPhone;
using Bytes = std::vector<uint8_t>;

// The closing packet, by hand: "dcsworld", version 2.0, source 2 (server), type 8, plane 0, device 0, length 0.
const Bytes kClosingPacket = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0, 0, 0,
                              8,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0};

template <class Condition>
bool WaitUntil(Condition condition, int waitMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class ServerCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplayLock();
    ServerCoreOptions options;
    options.tcpBindAddress = kLoopbackAddress;
    options.runTimers = false;
    options.effects = &effects;
    options.onClientData = [this] { ++clientReads; };
    core = std::make_unique<ServerCore>(std::move(options));
    ASSERT_TRUE(core->Start());
  }

  size_t RecordCount() { return core->Registry().Clients().Lock().size(); }
  size_t RegisteredCount() {
    size_t count = 0;
    auto clients = core->Registry().Clients().Lock();
    for (const ClientRecord& record : clients) count += record.devices.empty() ? 0 : 1;
    return count;
  }

  RecordingEffects effects;
  std::atomic<int> clientReads{0};
  std::unique_ptr<ServerCore> core;
};

TEST_F(ServerCoreTest, StopSendsTheClosingPacketThenEndsEachConnectionAndKeepsNoRecord) {
  TestPhone registered(core->TcpPort());
  TestPhone silent(core->TcpPort());
  registered.Register(2, 3);
  ASSERT_TRUE(WaitUntil([&] { return RecordCount() == 2 && RegisteredCount() == 1; }));
  EXPECT_GT(clientReads.load(), 0) << "the client-data hook runs for every read";

  core->Stop();

  for (TestPhone* phone : {&registered, &silent}) {
    EXPECT_TRUE(phone->WaitEnded());
    const std::vector<Packet> packets = phone->Packets();
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.back().bytes, kClosingPacket) << "the closing packet is the last thing before the end";
  }
  EXPECT_EQ(RecordCount(), 0u);
  EXPECT_TRUE(core->Registry().Rows().Rows().empty());
  core->Stop();  // a second stop does nothing
}

// A phone with about 2 MB waiting when the server stops, reading at 4 MB a second, gets every waiting packet and then
// the closing packet as its last one: the stop waits for the phone's queue before it pauses and ends the connection.
TEST_F(ServerCoreTest, StopDeliversWhatWaitsForAReadingPhoneBeforeTheClosingPacket) {
  TestPhone phone(core->TcpPort(), testing::ReadPace{4 << 20, 64 * 1024});
  phone.Register(2, 3);
  ASSERT_TRUE(WaitUntil([&] { return RegisteredCount() == 1; }));

  constexpr int kWaiting = 64;
  std::vector<Bytes> handed;
  for (int i = 0; i < kWaiting; ++i) {
    Bytes packet = testing::HeaderBytes(2, DataType::Values, 2, 25, 32 * 1024);
    packet.resize(packet.size() + 32 * 1024, static_cast<uint8_t>(i));
    handed.push_back(std::move(packet));
  }
  size_t waitingAtStop = 0;
  {
    auto clients = core->Registry().Clients().Lock();
    ASSERT_EQ(clients.size(), 1u);
    for (const Bytes& packet : handed) ASSERT_TRUE(clients.begin()->Send(packet));
    waitingAtStop = clients.begin()->QueuedBytes();
  }
  EXPECT_GT(waitingAtStop, 1u << 20);

  core->Stop();

  ASSERT_TRUE(phone.WaitEnded());
  std::vector<Packet> packets = phone.Packets();
  ASSERT_FALSE(packets.empty());
  EXPECT_EQ(packets.back().bytes, kClosingPacket);
  std::vector<Bytes> values;
  for (const Packet& packet : packets) {
    if (packet.header.dataType == DataType::Values) values.push_back(packet.bytes);
  }
  EXPECT_EQ(values.size(), handed.size());
  EXPECT_TRUE(values == handed);
}

TEST_F(ServerCoreTest, HandlersOffCloseClientsWithoutRecordsAndLeavePlaneChangesWorking) {
  TestPhone early(core->TcpPort());
  ASSERT_TRUE(WaitUntil([&] { return RecordCount() == 1; }));
  core->DisableHandlers();
  EXPECT_FALSE(core->HandlersEnabled());

  // A client accepted now gets no record; any data closes it, and its record goes with its socket.
  TestPhone late(core->TcpPort());
  late.Register(2, 3);
  EXPECT_TRUE(late.WaitEnded());
  early.Register(2, 3);
  EXPECT_TRUE(early.WaitEnded());
  EXPECT_TRUE(WaitUntil([&] { return RecordCount() == 0; }));
  EXPECT_EQ(clientReads.load(), 0);
  EXPECT_EQ(core->RefreshClientList(), 0);

  // The simulator's events do nothing; a plane change still does.
  EXPECT_EQ(core->Udp().GetState(), SocketState::Running);
  EXPECT_TRUE(effects.Take().empty());
  EXPECT_EQ(core->FanOut().OnPlaneChanged(6), 1);
  EXPECT_EQ(core->Plane().Get(), 6);
}

}  // namespace
}  // namespace kestrune
