// The client handlers over real loopback sockets: a TestClient plays the mobile app, a ScriptPeer the export
// script (it pings first, so relayed lines reach it), a RecordingJoystick the virtual joystick.
#include "server/client_registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "client_test_support.h"
#include "server/client_packets.h"
#include "net/tcp_server.h"
#include "net/udp_server.h"
#include "net/net_test_support.h"

namespace kestrune {
namespace {

using testing::Bytes;
using testing::ClientHost;
using testing::ClientPacket;
using testing::FakeClock;
using testing::Join;
using testing::RecordingJoystick;
using testing::ScriptPeer;
using testing::TestClient;
using testing::ToBytes;

// The 29-byte link-status packet "script connected" for plane 2 and plane 6, written out by hand.
const Bytes kLinkConnectedPlane2 = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0,
                                    2,   0,   0,   0,   1,   0,   0,   0,   '1'};
const Bytes kLinkConnectedPlane6 = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0,
                                    6,   0,   0,   0,   1,   0,   0,   0,   '1'};

// An input packet whose relayed line tells a test that every packet before it was handled.
Bytes Sentinel(uint16_t plane) { return ClientPacket(DataType::Input, plane, 6, ToBytes("0,0,0")); }
std::string SentinelLine(int plane) {
  return "dcsworld,2,0,2,6," + std::to_string(plane) + ",6,5,0,0,0";
}

class ClientRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(udp.Start(0));
    const uint16_t udpPort = udp.GetBoundPort().value_or(0);
    script.Send("dcsworld,2,0,1,8,0,0,0", udpPort);
    for (int i = 0; i < 500 && !udp.GetPeer(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(udp.GetPeer().has_value());
    host.registry = &registry;
    ASSERT_TRUE(tcp.Start(0, kLoopbackAddress));
    port = tcp.GetPort();
    ASSERT_NE(port, 0);
  }

  // Sends the sentinel on the client and returns the script lines that came before it.
  std::vector<std::string> LinesBeforeSentinel(TestClient& client) {
    const int64_t plane = currentPlane.Get();
    client.Write(Sentinel(static_cast<uint16_t>(plane)));
    std::vector<std::string> lines;
    for (;;) {
      std::optional<std::string> line = script.Receive();
      if (!line) {
        ADD_FAILURE() << "the sentinel never reached the script";
        return lines;
      }
      if (*line == SentinelLine(static_cast<int>(plane))) return lines;
      lines.push_back(*line);
    }
  }

  // The plane and devices of the only client.
  std::pair<int32_t, std::set<int32_t>> OnlyRecord() {
    ClientList::Locked clients = registry.Clients().Lock();
    EXPECT_EQ(clients.size(), 1u);
    if (clients.size() != 1) return {};
    return {clients.begin()->planeId, clients.begin()->devices};
  }

  CurrentPlane currentPlane;
  ClientHost host;
  FakeClock clock;
  UdpServer udp{host, currentPlane};
  ScriptPeer script;
  RecordingJoystick joystick;
  ClientRegistry registry{udp, currentPlane, joystick, clock};
  TcpServer tcp{host};  // last, so its connection threads stop before anything they use goes
  uint16_t port = 0;
};

struct RegistrationCase {
  const char* name;
  int64_t currentPlane;
  Bytes packet;
  int32_t plane;
  std::set<int32_t> devices;
  Bytes reply;  // what the client receives
};

TEST_F(ClientRegistryTest, RegistrationCases) {
  const std::string longList = "d6," + std::string(509, 'x');  // 512 bytes
  const std::string longestList = "d6," + std::string(508, ',');  // 511 bytes
  const std::vector<RegistrationCase> cases = {
      {"one device, plane current", 2, ClientPacket(DataType::Register, 2, 3, ToBytes("1")), 2, {3},
       kLinkConnectedPlane2},
      {"one device, no plane current", 0, ClientPacket(DataType::Register, 2, 3, ToBytes("1")), 2, {3}, {}},
      {"data '0' changes nothing", 2, ClientPacket(DataType::Register, 6, 6, ToBytes("0")), 2, {3},
       kLinkConnectedPlane2},
      {"the up-front controller comes with viewport 2", 0, ClientPacket(DataType::Register, 1, 6, ToBytes("1")), 1,
       {6, 102}, {}},
      {"device list", 6, ClientPacket(DataType::Register, 6, 999, ToBytes("d6,m1,m2")), 6, {6, 101, 102},
       kLinkConnectedPlane6},
      {"device list with empty and short tokens", 0,
       ClientPacket(DataType::Register, 2, 999, ToBytes(",,D3,,x,m,M2,")), 2, {3, 102}, {}},
      {"plane 0 unregisters", 0, ClientPacket(DataType::Register, 0, 3, ToBytes("1")), 0, {}, {}},
      {"plane 9 unregisters", 0, ClientPacket(DataType::Register, 9, 999, ToBytes("d3")), 0, {}, {}},
      {"plane 8 unregisters", 0, ClientPacket(DataType::Register, 8, 3, ToBytes("1")), 0, {}, {}},
      {"numbers beyond 32 bits name nothing", 0,
       ClientPacket(DataType::Register, 2, 999, ToBytes("d99999999999,d-5,m2147483647,d2147483647")), 2,
       {-5, 2147483647}, {}},
      {"a list of 512 bytes keeps the plane, no devices", 0,
       ClientPacket(DataType::Register, 3, 999, ToBytes(longList)), 3, {}, {}},
      {"a list of 511 bytes is read", 0, ClientPacket(DataType::Register, 4, 999, ToBytes(longestList)), 4, {6}, {}},
      {"the list ends at its first zero byte", 0,
       ClientPacket(DataType::Register, 5, 999, Bytes{'d', '3', ',', 0, 'd', '4'}), 5, {3}, {}},
  };
  TestClient client(port);
  for (const RegistrationCase& c : cases) {
    SCOPED_TRACE(c.name);
    currentPlane.Exchange(c.currentPlane);
    client.Write(c.packet);
    // A registration is never relayed.
    EXPECT_EQ(LinesBeforeSentinel(client), std::vector<std::string>{});
    EXPECT_EQ(OnlyRecord(), std::make_pair(c.plane, c.devices));
    EXPECT_EQ(client.Read(c.reply.size(), 1000), c.reply);
    EXPECT_FALSE(client.HasData(50));
  }
}

struct JoystickCase {
  const char* name;
  bool ready;
  int64_t currentPlane;
  Bytes packet;
  std::vector<Bytes> applied;
  std::vector<std::string> relayed;
};

TEST_F(ClientRegistryTest, JoystickCases) {
  const Bytes control = {0x01, 0, 0, 0, 0xED, 0x03, 0, 0, 0x00, 0x40, 0, 0};  // device 1, code 1005, 16384
  Bytes thirteen = control;
  thirteen.push_back(7);
  const Bytes printable = ToBytes("AB,CDEFGHIJK");  // 12 bytes without a zero: the whole data is relayed
  const std::vector<JoystickCase> cases = {
      {"ready: applied, not relayed", true, 6, ClientPacket(DataType::Joystick, 6, 0, control), {control}, {}},
      {"ready: applied whatever its plane", true, 6, ClientPacket(DataType::Joystick, 2, 0, control), {control}, {}},
      {"not ready: relayed for the current plane", false, 6, ClientPacket(DataType::Joystick, 6, 0, control), {},
       {"dcsworld,2,0,2,10,6,0,12,\x01"}},
      {"not ready: dropped for another plane", false, 6, ClientPacket(DataType::Joystick, 2, 0, control), {}, {}},
      {"13 bytes: relayed, not applied", true, 6, ClientPacket(DataType::Joystick, 6, 0, thirteen), {},
       {"dcsworld,2,0,2,10,6,0,13,\x01"}},
      {"11 bytes: relayed, not applied", true, 0, ClientPacket(DataType::Joystick, 0, 0, Bytes(control.begin(),
                                                                                                control.end() - 1)),
       {}, {"dcsworld,2,0,2,10,0,0,11,\x01"}},
      {"not ready, no zero byte", false, 2, ClientPacket(DataType::Joystick, 2, 5, printable), {},
       {"dcsworld,2,0,2,10,2,5,12,AB,CDEFGHIJK"}},
  };
  TestClient client(port);
  for (const JoystickCase& c : cases) {
    SCOPED_TRACE(c.name);
    joystick.ready = c.ready;
    currentPlane.Exchange(c.currentPlane);
    client.Write(c.packet);
    EXPECT_EQ(LinesBeforeSentinel(client), c.relayed);
    EXPECT_EQ(joystick.TakeApplied(), c.applied);
  }
}

TEST_F(ClientRegistryTest, OneWriteRegistersAndRelaysAnInput) {
  currentPlane.Exchange(6);
  TestClient client(port);
  const Bytes input = {'1', '7', ',', '3', '0', '0', '2', ',', '1', '.', '0', 0, 0};  // 13 bytes
  client.Write(Join({ClientPacket(DataType::Register, 6, 6, ToBytes("1")), ClientPacket(DataType::Input, 6, 6, input)}));
  EXPECT_EQ(script.Receive(), "dcsworld,2,0,2,6,6,6,13,17,3002,1.0");
  EXPECT_EQ(client.Read(kLinkConnectedPlane6.size()), kLinkConnectedPlane6);
  EXPECT_EQ(OnlyRecord(), std::make_pair(int32_t{6}, std::set<int32_t>{6}));
}

TEST_F(ClientRegistryTest, PacketSplitAcrossWritesIsRelayedOnce) {
  currentPlane.Exchange(2);
  TestClient client(port);
  const Bytes packet = ClientPacket(DataType::Query, 2, 24, ToBytes("caution"));
  // The first write ends inside the header, the second holds the rest.
  client.Write(Bytes(packet.begin(), packet.begin() + 17));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  client.Write(Bytes(packet.begin() + 17, packet.end()));
  EXPECT_EQ(LinesBeforeSentinel(client), std::vector<std::string>{"dcsworld,2,0,2,5,2,24,7,caution"});
  // And one ending inside the data.
  client.Write(Bytes(packet.begin(), packet.end() - 3));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  client.Write(Join({Bytes(packet.end() - 3, packet.end()), packet}));
  EXPECT_EQ(LinesBeforeSentinel(client),
            (std::vector<std::string>{"dcsworld,2,0,2,5,2,24,7,caution", "dcsworld,2,0,2,5,2,24,7,caution"}));
  EXPECT_EQ(host.Closed(), 0);
  EXPECT_FALSE(client.WaitClosedByServer(100));
}

TEST_F(ClientRegistryTest, HugeDataLengthClosesTheClient) {
  TestClient client(port);
  client.Write(ClientPacket(DataType::Input, 0, 6, ToBytes("1,2,3"), Source::Client, 0xFFFFFFF0u));
  EXPECT_TRUE(host.WaitClosed(1));
  EXPECT_TRUE(client.WaitClosedByServer());
  ClientList::Locked clients = registry.Clients().Lock();
  EXPECT_EQ(clients.size(), 0u);
}

struct RejectCase {
  const char* name;
  Bytes packet;
};

TEST_F(ClientRegistryTest, BadHeaderOrSourceClosesTheClient) {
  const std::vector<RejectCase> cases = {
      {"tag differs in its last letter", ClientPacket(DataType::Input, 0, 6, ToBytes("1"), Source::Client, {}, "dcsworle")},
      {"major 3", ClientPacket(DataType::Input, 0, 6, ToBytes("1"), Source::Client, {}, "dcsworld", 3)},
      {"source 2", ClientPacket(DataType::Input, 0, 6, ToBytes("1"), Source::Server)},
      {"source 1", ClientPacket(DataType::Input, 0, 6, ToBytes("1"), Source::Script)},
  };
  int closed = 0;
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestClient client(port);
    // The packet before the bad one is handled.
    client.Write(Join({ClientPacket(DataType::Input, 0, 6, ToBytes("4,5,6")), c.packet}));
    EXPECT_EQ(script.Receive(), "dcsworld,2,0,2,6,0,6,5,4,5,6");
    EXPECT_TRUE(host.WaitClosed(++closed));
    EXPECT_TRUE(client.WaitClosedByServer());
  }
}

TEST_F(ClientRegistryTest, RowsFollowTheConnections) {
  auto first = std::make_unique<TestClient>(port);
  ASSERT_TRUE(host.WaitAccepted(1));
  TestClient second(port);  // the same address: a row of its own
  ASSERT_TRUE(host.WaitAccepted(2));
  const auto portText = [](const TestClient& c) {
    return std::to_string(LocalEndpoint(c.Socket()).value_or(Ipv4Endpoint{}).port);
  };
  std::vector<ClientRow> rows = registry.Rows().Rows();
  ASSERT_EQ(rows.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(rows[i].type, "TCP");
    EXPECT_EQ(rows[i].address, "127.0.0.1");
    EXPECT_EQ(rows[i].image, ClientRowImage::New);
  }
  EXPECT_EQ(rows[0].port, portText(*first));
  EXPECT_EQ(rows[1].port, portText(second));

  LinesBeforeSentinel(second);
  rows = registry.Rows().Rows();
  EXPECT_EQ(rows[0].image, ClientRowImage::New);
  EXPECT_EQ(rows[1].image, ClientRowImage::Active);
  clock.Advance(1000);
  EXPECT_EQ(registry.RefreshClientList(), 1);
  rows = registry.Rows().Rows();
  EXPECT_EQ(rows[0].image, ClientRowImage::Idle);
  EXPECT_EQ(rows[1].image, ClientRowImage::Idle);

  const std::string secondPort = portText(second);
  first.reset();
  ASSERT_TRUE(host.WaitClosed(1));
  rows = registry.Rows().Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].port, secondPort);
}

TEST_F(ClientRegistryTest, FailedSendClosesTheClient) {
  auto client = std::make_unique<TestClient>(port);
  ASSERT_TRUE(host.WaitAccepted(1));
  {
    ClientList::Locked clients = registry.Clients().Lock();
    ASSERT_EQ(clients.size(), 1u);
    ClientRecord& record = *clients.begin();
    EXPECT_TRUE(record.Send(MakeLinkStatusPacket(kLinkPaused, 2)));
    record.CloseConnection();  // what a failed send does
    EXPECT_FALSE(record.Send(MakeLinkStatusPacket(kLinkResumed, 2)));
  }
  const Bytes paused = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0,
                        2,   0,   0,   0,   1,   0,   0,   0,   '2'};
  EXPECT_EQ(client->Read(paused.size()), paused);
  EXPECT_TRUE(client->WaitClosedByServer());
  // The connection thread ends the connection as soon as the peer answers the shutdown (Winsock does not wake
  // an idle reader on its own shutdown), and a client that still sends is closed at its next read.
  client.reset();
  EXPECT_TRUE(host.WaitClosed(1));
  ClientList::Locked clients = registry.Clients().Lock();
  EXPECT_EQ(clients.size(), 0u);
}

}  // namespace
}  // namespace kestrune
