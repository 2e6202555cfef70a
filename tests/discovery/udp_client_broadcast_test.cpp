// The discovery broadcaster over real loopback sockets: the adapters come from a fake source and the destination
// is 127.0.0.1, so nothing leaves this machine.
#include "net/udp_client_broadcast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "net/socket_api.h"

namespace kestrune {
namespace {

// The packet with the TCP server on 9100, byte by byte as the protocol gives it.
constexpr std::array<uint8_t, 34> kDiscoveryFor9100 = {
    0x64, 0x63, 0x73, 0x77, 0x6F, 0x72, 0x6C, 0x64,  // "dcsworld"
    0x02, 0x00,                                      // major 2
    0x00, 0x00,                                      // minor 0
    0x02, 0x00, 0x00, 0x00,                          // source 2
    0x01, 0x00, 0x00, 0x00,                          // type 1
    0x00, 0x00,                                      // plane 0
    0x00, 0x00,                                      // device 0
    0x06, 0x00, 0x00, 0x00,                          // length 6
    0x00, 0x00, 0x00, 0x00,                          // 0
    0x8C, 0x23,                                      // TCP port 9100
};

// Adapters and connections as a test sets them; counts how often each list was asked for.
class FakeAdapterSource final : public IAdapterSource {
 public:
  FakeAdapterSource(std::vector<AdapterRecord> adapters, std::vector<NetConnectionRecord> connections, bool ok = true)
      : adapters_(std::move(adapters)), connections_(std::move(connections)), ok_(ok) {}
  void EnumerateConnections(std::vector<NetConnectionRecord>& connections) override { connections = connections_; }
  bool ListAdapters(std::vector<AdapterRecord>& adapters) override {
    if (!ok_) return false;
    adapters = adapters_;
    return true;
  }

 private:
  std::vector<AdapterRecord> adapters_;
  std::vector<NetConnectionRecord> connections_;
  bool ok_;
};

AdapterRecord Adapter(const char* name, const char* address) {
  AdapterRecord adapter;
  adapter.name = name;
  adapter.description = std::string(name) + " adapter";
  adapter.address = {1, address, "255.0.0.0"};
  return adapter;
}

// Six UDP receivers on 127.0.0.1, on consecutive ports from a base that is free for all six.
class Receivers {
 public:
  Receivers() {
    InitWinsock();
    for (uint16_t base = 9100; base < 60000 && sockets_.empty(); base += 6) {
      if (Open(base)) basePort_ = base;
    }
  }
  ~Receivers() { CloseAll(); }

  uint16_t BasePort() const { return basePort_; }
  bool Ready() const { return !sockets_.empty(); }

  // The datagrams waiting at receiver i, gathered for up to waitMs.
  std::vector<std::vector<uint8_t>> Take(size_t i, int waitMs) {
    std::vector<std::vector<uint8_t>> datagrams;
    while (WaitReadable(sockets_[i], waitMs) == WaitResult::Ready) {
      std::vector<uint8_t> buffer(2048);
      Ipv4Endpoint from;
      const int count = ReceiveDatagram(sockets_[i], buffer.data(), static_cast<int>(buffer.size()), from);
      if (count < 0) break;
      buffer.resize(static_cast<size_t>(count));
      datagrams.push_back(std::move(buffer));
      waitMs = 100;
    }
    return datagrams;
  }

 private:
  bool Open(uint16_t base) {
    for (int i = 0; i < kDiscoveryPortCount; ++i) {
      SocketHandle socket = CreateUdpSocket();
      if (socket == kInvalidSocket || BindSocket(socket, {kLoopbackAddress, static_cast<uint16_t>(base + i)}) != 0) {
        CloseSocketPlain(socket);
        CloseAll();
        return false;
      }
      sockets_.push_back(socket);
    }
    return true;
  }
  void CloseAll() {
    for (SocketHandle& socket : sockets_) CloseSocketPlain(socket);
    sockets_.clear();
  }

  std::vector<SocketHandle> sockets_;
  uint16_t basePort_ = 0;
};

TEST(DiscoveryPacket, IsByteExact) {
  EXPECT_EQ(BuildDiscoveryPacket(9100), kDiscoveryFor9100);
  // With no free TCP port the packet carries the port member's 9111.
  const auto packet = BuildDiscoveryPacket(9111);
  EXPECT_EQ(packet[32], 0x97);
  EXPECT_EQ(packet[33], 0x23);
}

TEST(FindConnection, MatchesGuidWithoutRegardToCase) {
  const std::vector<NetConnectionRecord> connections = {
      {"{AAAA}", "Other", "dev0", 2, 1},
      {"{ABCD-EF}", "Ethernet", "dev1", 7, 3},
      {"{abcd-ef}", "Second match", "dev2", 2, 1},
  };
  AdapterRecord adapter = Adapter("{abcd-EF}", "127.0.0.1");
  EXPECT_TRUE(FindConnection(connections, adapter));
  EXPECT_EQ(adapter.connectionName, "Ethernet");
  EXPECT_EQ(adapter.status, 7);
  EXPECT_EQ(adapter.mediaType, 3);

  AdapterRecord unmatched = Adapter("{FFFF}", "127.0.0.1");
  EXPECT_FALSE(FindConnection(connections, unmatched));
  EXPECT_EQ(unmatched.connectionName, "");
  EXPECT_EQ(unmatched.status, 0);
}

TEST(UdpClientBroadcast, EveryReceiverGetsOneDatagram) {
  Receivers receivers;
  ASSERT_TRUE(receivers.Ready());
  UdpClientBroadcast broadcast(std::make_unique<LoopbackAdapterSource>());
  broadcast.SetDestination(kLoopbackAddress);
  ASSERT_TRUE(broadcast.Init(receivers.BasePort()));
  ASSERT_EQ(broadcast.GetAdapters().size(), 1u);
  EXPECT_NE(broadcast.GetAdapters()[0].socket, kInvalidSocket);

  const auto packet = BuildDiscoveryPacket(9100);
  EXPECT_TRUE(broadcast.Send(packet));
  for (size_t i = 0; i < kDiscoveryPortCount; ++i) {
    const auto datagrams = receivers.Take(i, 2000);
    ASSERT_EQ(datagrams.size(), 1u) << "receiver " << i;
    EXPECT_EQ(datagrams[0], std::vector<uint8_t>(kDiscoveryFor9100.begin(), kDiscoveryFor9100.end()));
  }
}

TEST(UdpClientBroadcast, UnpluggedAdapterIsListedWithoutSocket) {
  Receivers receivers;
  ASSERT_TRUE(receivers.Ready());
  // Three adapters on loopback addresses: one unplugged, one connected, one that no connection names.
  auto source = std::make_unique<FakeAdapterSource>(
      std::vector<AdapterRecord>{Adapter("{UNPLUGGED}", "127.0.0.2"), Adapter("{CONNECTED}", "127.0.0.3"),
                                 Adapter("{UNKNOWN}", "127.0.0.4")},
      std::vector<NetConnectionRecord>{{"{unplugged}", "Cable", "dev", kMediaDisconnectedStatus, 1},
                                       {"{connected}", "Ethernet", "dev", 2, 1}});
  UdpClientBroadcast broadcast(std::move(source));
  broadcast.SetDestination(kLoopbackAddress);
  ASSERT_TRUE(broadcast.Init(receivers.BasePort()));

  const auto& adapters = broadcast.GetAdapters();
  ASSERT_EQ(adapters.size(), 3u);
  EXPECT_EQ(adapters[0].connectionName, "Cable");
  EXPECT_EQ(adapters[0].socket, kInvalidSocket);
  EXPECT_EQ(adapters[1].connectionName, "Ethernet");
  EXPECT_EQ(adapters[1].status, 2);
  EXPECT_NE(adapters[1].socket, kInvalidSocket);
  EXPECT_EQ(adapters[2].status, 0);
  EXPECT_NE(adapters[2].socket, kInvalidSocket);
  // The sockets are bound to their adapters' addresses.
  EXPECT_EQ(LocalEndpoint(adapters[1].socket).value_or(Ipv4Endpoint{}).address, 0x7F000003u);

  broadcast.Send(BuildDiscoveryPacket(9100));
  for (size_t i = 0; i < kDiscoveryPortCount; ++i) EXPECT_EQ(receivers.Take(i, 2000).size(), 2u) << "receiver " << i;
}

TEST(UdpClientBroadcast, ListOnlyOpensNoSocketAndSendsNothing) {
  Receivers receivers;
  ASSERT_TRUE(receivers.Ready());
  UdpClientBroadcast broadcast(std::make_unique<LoopbackAdapterSource>());
  broadcast.SetDestination(kLoopbackAddress);
  ASSERT_TRUE(broadcast.Init(kListAdaptersOnly));
  ASSERT_EQ(broadcast.GetAdapters().size(), 1u);
  EXPECT_EQ(broadcast.GetAdapters()[0].socket, kInvalidSocket);
  EXPECT_TRUE(broadcast.Send(BuildDiscoveryPacket(9100)));
  EXPECT_TRUE(receivers.Take(0, 200).empty());
}

TEST(UdpClientBroadcast, InitAgainClosesTheFirstSockets) {
  UdpClientBroadcast broadcast(std::make_unique<LoopbackAdapterSource>());
  broadcast.SetDestination(kLoopbackAddress);
  ASSERT_TRUE(broadcast.Init(9100));
  const Ipv4Endpoint first = LocalEndpoint(broadcast.GetAdapters()[0].socket).value_or(Ipv4Endpoint{});
  ASSERT_NE(first.port, 0);
  ASSERT_TRUE(broadcast.Init(9100));
  ASSERT_EQ(broadcast.GetAdapters().size(), 1u);
  // The first socket's port is free again: a new socket can take it.
  InitWinsock();
  SocketHandle probe = CreateUdpSocket();
  EXPECT_EQ(BindSocket(probe, first), 0);
  CloseSocketPlain(probe);
}

TEST(UdpClientBroadcast, UnreadableAdapterListLeavesItEmpty) {
  UdpClientBroadcast broadcast(std::make_unique<FakeAdapterSource>(std::vector<AdapterRecord>{Adapter("a", "127.0.0.1")},
                                                                   std::vector<NetConnectionRecord>{}, false));
  ASSERT_TRUE(broadcast.Init(kListAdaptersOnly) == false);
  EXPECT_TRUE(broadcast.GetAdapters().empty());
}

TEST(UdpClientBroadcast, SystemSourceListsAdaptersWithoutOpeningSockets) {
  // Only lists: no socket is opened, so nothing is sent anywhere.
  UdpClientBroadcast broadcast;
  ASSERT_TRUE(broadcast.Init(kListAdaptersOnly));
  for (const AdapterRecord& adapter : broadcast.GetAdapters()) EXPECT_EQ(adapter.socket, kInvalidSocket);
}

}  // namespace
}  // namespace kestrune

namespace kestrune {
namespace {

// The program's own default, 255.255.255.255 through every adapter of the system, run only inside a network
// namespace of its own (tests/discovery/in_netns.sh), where the system has nothing but loopback.
TEST(UdpClientBroadcastInNamespace, SystemAdaptersBroadcastToEveryPort) {
  const char* inNamespace = std::getenv("KESTRUNE_IN_NETNS");
  if (inNamespace == nullptr || std::string(inNamespace) != "1") GTEST_SKIP() << "runs only in a network namespace";

  UdpClientBroadcast broadcast;
  ASSERT_TRUE(broadcast.Init(kListAdaptersOnly));
  ASSERT_FALSE(broadcast.GetAdapters().empty());
  // A real adapter here would mean this is no private namespace: send nothing.
  for (const AdapterRecord& adapter : broadcast.GetAdapters()) {
    ASSERT_TRUE(adapter.address.address.starts_with("127.")) << adapter.name << " " << adapter.address.address;
  }

  // Receivers on every address, as phones listen.
  std::vector<SocketHandle> receivers;
  for (int i = 0; i < kDiscoveryPortCount; ++i) {
    SocketHandle socket = CreateUdpSocket();
    ASSERT_EQ(BindSocket(socket, {kAnyAddress, static_cast<uint16_t>(kDiscoveryBasePort + i)}), 0);
    receivers.push_back(socket);
  }
  ASSERT_TRUE(broadcast.Init(kDiscoveryBasePort));
  EXPECT_EQ(broadcast.GetDestination(), kLimitedBroadcastAddress);
  broadcast.Send(BuildDiscoveryPacket(9100));
  for (SocketHandle& socket : receivers) {
    ASSERT_EQ(WaitReadable(socket, 2000), WaitResult::Ready);
    uint8_t buffer[256];
    Ipv4Endpoint from;
    const int count = ReceiveDatagram(socket, buffer, sizeof buffer, from);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + std::max(count, 0)),
              std::vector<uint8_t>(kDiscoveryFor9100.begin(), kDiscoveryFor9100.end()));
    CloseSocketPlain(socket);
  }
}

}  // namespace
}  // namespace kestrune
