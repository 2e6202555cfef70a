// The main road end to end: the real export script under the simulated cockpit (lua5.1) talks to the server core's
// UdpServer, and phones connected to its TcpServer receive the screens, the list, the values and the link status.
// Everything runs on 127.0.0.1; discovery goes through a loopback adapter to 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#ifndef _WIN32
#include <sys/socket.h>
#endif
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "child_process.h"
#include "fanout_test_support.h"
#include "test_phone.h"
#include "indication/display_lock.h"
#include "server/server_core.h"

namespace kestrune {
namespace {

using testing::ChildProcess;
using testing::ExpectedCduWayptScreen;
using testing::ExpectedDedCom1Screen;
using testing::ExpectedUfcListText;
using testing::HeaderBytes;
using testing::IsLinkStatus;
using testing::Packet;
using testing::TestPhone;
using Bytes = std::vector<uint8_t>;

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplayLock();
    ServerCoreOptions options;
    options.tcpBindAddress = kLoopbackAddress;
    options.udpPort = 0;
    core = std::make_unique<ServerCore>(std::move(options));
    ASSERT_TRUE(core->Start());
  }
  void TearDown() override { core.reset(); }

  // Runs the simulated cockpit with the real export script for a few seconds of model time.
  bool RunCockpit(ChildProcess& cockpit, int plane, int seconds) {
    return testing::RunSimCockpit(cockpit, core->UdpPort(), plane, seconds);
  }

  std::unique_ptr<ServerCore> core;
};

TEST_F(EndToEndTest, ExportScriptDisplaysReachTheRegisteredPhones) {
  TestPhone cdu(core->TcpPort());
  TestPhone ded(core->TcpPort());
  TestPhone ufc(core->TcpPort());
  cdu.Register(2, 3);
  ded.Register(6, 6);
  ufc.Register(1, 6);

  struct Run {
    int plane;
    TestPhone* phone;
    uint16_t device;
    Bytes expected;
  };
  const std::string list = ExpectedUfcListText();
  Bytes listPacket = HeaderBytes(2, 2, 1, 6, static_cast<uint32_t>(list.size()));
  listPacket.insert(listPacket.end(), list.begin(), list.end());
  Bytes cduPacket = HeaderBytes(2, 2, 2, 3, 480);
  const Bytes cduScreen = ExpectedCduWayptScreen();
  cduPacket.insert(cduPacket.end(), cduScreen.begin(), cduScreen.end());
  Bytes dedPacket = HeaderBytes(2, 2, 6, 6, 480);
  const Bytes dedScreen = ExpectedDedCom1Screen();
  dedPacket.insert(dedPacket.end(), dedScreen.begin(), dedScreen.end());
  Run runs[] = {{2, &cdu, 3, cduPacket}, {6, &ded, 6, dedPacket}, {1, &ufc, 6, listPacket}};

  for (Run& run : runs) {
    SCOPED_TRACE(run.plane);
    for (TestPhone* phone : {&cdu, &ded, &ufc}) phone->Clear();
    ChildProcess cockpit;
    ASSERT_TRUE(RunCockpit(cockpit, run.plane, 4));

    // The display arrives, byte for byte.
    const auto display = run.phone->WaitFor([&](const Packet& p) { return p.header.dataType == DataType::Display; });
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->bytes, run.expected);
    // Values come while the link is evaluated as sending.
    const auto values = run.phone->WaitFor([](const Packet& p) { return p.header.dataType == DataType::Values; });
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->header.source, Source::Server);
    EXPECT_EQ(values->header.planeId, run.plane);

    EXPECT_TRUE(cockpit.Wait(20000));
    // The script is gone once its port has closed and the pings have stopped.
    for (TestPhone* phone : {&cdu, &ded, &ufc}) {
      EXPECT_TRUE(phone->WaitFor([](const Packet& p) { return IsLinkStatus(p, '0'); }).has_value());
    }
    // Phones of the other planes got no display and no values of this plane.
    for (TestPhone* phone : {&cdu, &ded, &ufc}) {
      if (phone == run.phone) continue;
      for (const Packet& packet : phone->Packets()) {
        EXPECT_NE(packet.header.dataType, DataType::Display);
        EXPECT_NE(packet.header.dataType, DataType::Values);
      }
    }
    EXPECT_EQ(core->Plane().Get(), 0);
  }
}

// A script that pings, falls silent with its port open, pings again and then closes: the phones get the status
// bytes '1', '2', '3' and '0' in that order.
TEST_F(EndToEndTest, LinkStatusFollowsThePausesOfTheScript) {
  TestPhone phone(core->TcpPort());
  phone.Register(2, 3);
  // Wait until the registration has been handled: the record exists once the status of a later connection arrives.
  SocketHandle script = CreateUdpSocket();
  ASSERT_EQ(BindSocket(script, {kLoopbackAddress, 0}), 0);
  const Ipv4Endpoint server{kLoopbackAddress, core->UdpPort()};
  const auto ping = [&] {
    const std::string line = "dcsworld,2,0,1,8,2,0,0";
    SendDatagram(script, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()), server);
  };
  const auto pingFor = [&](std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      ping();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  };

  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  pingFor(std::chrono::milliseconds(1500));
  ASSERT_TRUE(phone.WaitFor([](const Packet& p) { return IsLinkStatus(p, '1'); }).has_value());
  EXPECT_EQ(core->Plane().Get(), 2);
  // Silent with the port open: paused.
  ASSERT_TRUE(phone.WaitFor([](const Packet& p) { return IsLinkStatus(p, '2'); }, 8000).has_value());
  pingFor(std::chrono::milliseconds(1500));
  ASSERT_TRUE(phone.WaitFor([](const Packet& p) { return IsLinkStatus(p, '3'); }, 8000).has_value());
  CloseSocketPlain(script);
  ASSERT_TRUE(phone.WaitFor([](const Packet& p) { return IsLinkStatus(p, '0'); }, 8000).has_value());

  std::string order;
  for (const Packet& packet : phone.Packets()) {
    if (packet.header.dataType == DataType::LinkStatus) order += static_cast<char>(packet.bytes[28]);
  }
  EXPECT_EQ(order, "1230");
  // The paused and resumed bytes carry the plane of that moment; the gone byte comes after the plane was cleared.
  for (const Packet& packet : phone.Packets()) {
    if (IsLinkStatus(packet, '2') || IsLinkStatus(packet, '3')) {
      EXPECT_EQ(packet.header.planeId, 2);
    }
    if (IsLinkStatus(packet, '0')) {
      EXPECT_EQ(packet.header.planeId, 0);
    }
  }
}

// A phone that never reads is closed after the send time-out; the phone beside it gets every values packet, and
// the shutdown that follows is bounded.
TEST_F(EndToEndTest, StalledPhoneDoesNotStopTheOtherAndShutdownStaysBounded) {
  TestPhone stalled(core->TcpPort(), /*reads=*/false);
  TestPhone healthy(core->TcpPort());
  stalled.Register(0, 0, "");  // stays on plane 0, as does the healthy one: values of plane 0 reach both
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  SocketHandle script = CreateUdpSocket();
  ASSERT_EQ(BindSocket(script, {kLoopbackAddress, 0}), 0);
  const Ipv4Endpoint server{kLoopbackAddress, core->UdpPort()};
  const auto send = [&](const std::string& line) {
    SendDatagram(script, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()), server);
  };
  send("dcsworld,2,0,1,8,0,0,0");
  // Values are forwarded once the link is evaluated as sending.
  core->Udp().SetLinkState(LinkState::Sending);
  ASSERT_TRUE(healthy.WaitFor([](const Packet& p) { return IsLinkStatus(p, '1'); }).has_value());

  // Phase one: values until the stalled phone's buffers and queue are full, or its oldest packet has waited out
  // the send time-out. The stalled phone's record is marked closing when a send fails, and goes from the registry as soon as its
  // connection thread has seen the end of the connection, which can be before this loop looks again.
  const auto stalledClosed = [&] {
    auto clients = core->Registry().Clients().Lock();
    return clients.size() < 2 ||
           std::any_of(clients.begin(), clients.end(), [](const ClientRecord& c) { return c.IsClosing(); });
  };
  for (int i = 0; i < 100 && core->Registry().Clients().Lock().size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(core->Registry().Clients().Lock().size(), 2u);
  const std::string stallLine = testing::DcsLine(4, 0, 25, std::string(8000, '7'));
  const auto phaseOneEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int i = 0; !stalledClosed() && std::chrono::steady_clock::now() < phaseOneEnd; ++i) {
    send(stallLine);
    // Pings keep the link sending.
    if (i % 32 == 0) send("dcsworld,2,0,1,8,0,0,0");
    if (i % 8 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(stalledClosed()) << "healthy phone packets: " << healthy.Packets().size()
                            << ", link state " << static_cast<int>(core->Udp().GetLinkState());

  // Phase two: with the stalled phone closed, and once the link is evaluated as sending again (the wait may have
  // let it fall silent), the healthy phone gets every line.
  for (int i = 0; i < 50; ++i) {
    send("dcsworld,2,0,1,8,0,0,0");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (i >= 12 && core->Udp().GetLinkState() == LinkState::Sending) break;
  }
  ASSERT_EQ(core->Udp().GetLinkState(), LinkState::Sending);
  // Every line reaches the healthy phone. A datagram can be dropped by a loaded machine before the server reads
  // it, so a line is sent again until the phone has it; a stalled fan-out would make every retry fail.
  constexpr int kLines = 200;
  int delivered = 0;
  for (int i = 0; i < kLines; ++i) {
    std::string data = std::to_string(i) + ",";
    data.resize(1000, '8');
    const auto isThisLine = [&](const Packet& p) {
      return p.header.dataType == DataType::Values && p.bytes.size() == kPacketHeaderSize + data.size() &&
             std::equal(data.begin(), data.end(), p.bytes.begin() + kPacketHeaderSize);
    };
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (i % 32 == 0 || attempt > 0) send("dcsworld,2,0,1,8,0,0,0");
      send(testing::DcsLine(4, 0, 25, data));
      if (healthy.WaitFor(isThisLine, 500)) {
        ++delivered;
        break;
      }
    }
  }
  EXPECT_EQ(delivered, kLines);

  const auto start = std::chrono::steady_clock::now();
  core->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  CloseSocketPlain(script);
}

// The broadcast is gated as the window runs it: nothing before the simulator link is open, the client server's
// port once it is, and nothing once the handlers are off.
TEST_F(EndToEndTest, DiscoveryAnnouncesTheClientServerPortOnlyWhileTheLinkIsOpen) {
  // Six receivers on 127.0.0.1 at consecutive free ports.
  std::vector<SocketHandle> receivers;
  uint16_t base = 0;
  for (uint16_t candidate = 9200; candidate < 60000 && base == 0; candidate += 6) {
    for (int i = 0; i < kDiscoveryPortCount; ++i) {
      SocketHandle socket = CreateUdpSocket();
      if (BindSocket(socket, {kLoopbackAddress, static_cast<uint16_t>(candidate + i)}) != 0) {
        CloseSocketPlain(socket);
        break;
      }
      receivers.push_back(socket);
    }
    if (receivers.size() == kDiscoveryPortCount) {
      base = candidate;
    } else {
      for (SocketHandle& socket : receivers) CloseSocketPlain(socket);
      receivers.clear();
    }
  }
  ASSERT_NE(base, 0);
  const auto nothingArrives = [&] {
    for (SocketHandle socket : receivers) {
      if (WaitReadable(socket, 150) == WaitResult::Ready) return false;
    }
    return true;
  };

  core.reset();
  ServerCoreOptions options;
  options.tcpBindAddress = kLoopbackAddress;
  options.discoveryAdapters = std::make_unique<LoopbackAdapterSource>();
  options.discoveryDestination = kLoopbackAddress;
  options.discoveryBasePort = base;
  options.runTimers = false;
  core = std::make_unique<ServerCore>(std::move(options));
  ASSERT_TRUE(core->InitDiscovery());
  ASSERT_TRUE(core->StartClientServer());
  EXPECT_FALSE(core->BroadcastPresence()) << "nothing to announce before the link is open";
  EXPECT_TRUE(nothingArrives());

  ASSERT_TRUE(core->StartLink());
  EXPECT_TRUE(core->BroadcastPresence());
  const auto expected = BuildDiscoveryPacket(core->TcpPort());
  for (SocketHandle socket : receivers) {
    ASSERT_EQ(WaitReadable(socket, 3000), WaitResult::Ready);
    uint8_t buffer[256];
    Ipv4Endpoint from;
    const int count = ReceiveDatagram(socket, buffer, sizeof buffer, from);
    EXPECT_EQ(Bytes(buffer, buffer + std::max(count, 0)), Bytes(expected.begin(), expected.end()));
  }
  EXPECT_TRUE(nothingArrives()) << "one datagram per receiver";

  // Once shutdown has begun, nothing is broadcast, also before the servers have closed.
  core->DisableHandlers();
  EXPECT_FALSE(core->BroadcastPresence());
  EXPECT_TRUE(nothingArrives());
  core->Stop();
  EXPECT_FALSE(core->BroadcastPresence());
  EXPECT_TRUE(nothingArrives());
  for (SocketHandle& socket : receivers) CloseSocketPlain(socket);
}

}  // namespace
}  // namespace kestrune
