// UdpServer over real loopback sockets: a ScriptPeer plays the export script.
#include "net/udp_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "net_test_support.h"

namespace kestrune {
namespace {

using testing::FakeClock;
using testing::FakePortProbe;
using testing::RecordingHandler;
using testing::ScriptPeer;
using Events = std::vector<std::string>;

constexpr char kSentinel[] = "dcsworld,2,0,1,4,0,99,3,END";
constexpr char kSentinelEvent[] = "data type=4 plane=0 device=99 length=3 END";

class UdpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server->Start(0));
    port = server->GetBoundPort().value_or(0);
    ASSERT_NE(port, 0);
  }

  // Pings from the script peer and expects exactly the connection.
  void Connect() {
    script.Send("dcsworld,2,0,1,8,0,0,0", port);
    EXPECT_EQ(handler.TakeThrough("connected"), Events{"connected"});
  }

  // Sends the sentinel line from the script and returns what was recorded before it.
  Events EventsBeforeSentinel() {
    script.Send(kSentinel, port);
    Events events = handler.TakeThrough(kSentinelEvent);
    if (!events.empty() && events.back() == kSentinelEvent) events.pop_back();
    return events;
  }

  CurrentPlane plane;
  RecordingHandler handler{plane};
  FakeClock clock;
  std::shared_ptr<std::atomic<bool>> portOpen = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<UdpServer> server =
      std::make_unique<UdpServer>(handler, plane, clock, std::make_unique<FakePortProbe>(portOpen));
  ScriptPeer script;
  uint16_t port = 0;
};

struct DatagramCase {
  const char* name;
  std::vector<std::string> datagrams;
  Events expected;
};

TEST_F(UdpServerTest, DatagramCases) {
  Connect();
  const std::vector<DatagramCase> cases = {
      {"ping naming a new plane", {"dcsworld,2,0,1,8,2,0,0"}, {"plane 2"}},
      {"the same ping again only records its time", {"dcsworld,2,0,1,8,2,0,0"}, {}},
      {"ping with plane 0", {"dcsworld,2,0,1,8,0,0,0"}, {}},
      {"21 bytes", {"dcsworld,2,0,1,8,3,0,"}, {}},
      {"ninth byte not a comma", {"dcsworld 2,0,1,4,2,22,1,X"}, {}},
      {"tag differs in its last letter", {"dcsworle,2,0,1,4,2,22,1,X"}, {}},
      {"major 3", {"dcsworld,3,0,1,4,2,22,1,X"}, {}},
      {"source 2", {"dcsworld,2,0,2,4,2,22,1,X"}, {}},
      {"type 9", {"dcsworld,2,0,1,9,2,22,1,X"}, {}},
      {"type 0", {"dcsworld,2,0,1,0,2,22,1,X"}, {}},
      {"too few fields", {"dcsworld,2,0,1,4,2,222"}, {}},
      {"values line, commas stay in the data",
       {"dcsworld,2,0,1,4,2,22,9,1.0,0.5,1"},
       {"data type=4 plane=2 device=22 length=9 1.0,0.5,1"}},
      {"length 50 with 10 data bytes", {"dcsworld,2,0,1,4,2,22,50,0123456789"}, {}},
      {"length 5 with 10 data bytes",
       {"dcsworld,2,0,1,4,2,22,5,0123456789"},
       {"data type=4 plane=2 device=22 length=5 01234"}},
      {"length 0 and no comma after it", {"dcsworld,2,0,1,2,2,3,0"}, {"data type=2 plane=2 device=3 length=0 "}},
      {"minor 7 is accepted and kept as 0", {"dcsworld,2,7,1,4,2,22,1,X"}, {"data type=4 plane=2 device=22 length=1 X"}},
      {"negative length", {"dcsworld,2,0,1,4,2,22,-1,X"}, {}},
      {"a run of commas is one separator",
       {"dcsworld,2,,0,1,4,2,22,3,abc"},
       {"data type=4 plane=2 device=22 length=3 abc"}},
      {"blanks and a sign before numbers",
       {"dcsworld, 2,0,+1, 4,2,22,1,X"},
       {"data type=4 plane=2 device=22 length=1 X"}},
      {"a major that would wrap to 2 in 32 bits", {"dcsworld,4294967298,0,1,4,2,22,1,X"}, {}},
      {"a length that would wrap to 1 in 32 bits", {"dcsworld,2,0,1,4,2,22,4294967297,X"}, {}},
      {"plane and device keep their 16 bits",
       {"dcsworld,2,0,1,4,65538,-1,1,X"},
       {"data type=4 plane=2 device=65535 length=1 X"}},
      {"line feeds and zero bytes are data",
       {std::string("dcsworld,2,0,1,2,2,3,5,a\nb\0c", 29)},
       {std::string("data type=2 plane=2 device=3 length=5 a\nb\0c", 43)}},
      {"a short line never reads the bytes of a longer one before it",
       {"dcsworld,2,0,1,4,2,22,12,AAAAAAAAAAAA", "dcsworld,2,0,1,4,2,22,12,BB"},
       {"data type=4 plane=2 device=22 length=12 AAAAAAAAAAAA"}},
  };
  for (const DatagramCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& datagram : c.datagrams) script.Send(datagram, port);
    EXPECT_EQ(EventsBeforeSentinel(), c.expected);
  }
}

TEST_F(UdpServerTest, FirstPingConnectsThenChangesThePlane) {
  script.Send("dcsworld,2,0,1,8,2,0,0", port);
  EXPECT_EQ(handler.TakeThrough("plane 2"), (Events{"connected", "plane 2"}));
  script.Send("dcsworld,2,0,1,8,2,0,0", port);
  EXPECT_EQ(EventsBeforeSentinel(), Events{});
}

TEST_F(UdpServerTest, SendToGoesToThePingingScriptOnly) {
  const std::string line = "dcsworld,2,0,2,7,1,3,1,1";
  EXPECT_FALSE(server->SendTo(line));
  EXPECT_EQ(script.Receive(200), std::nullopt);

  Connect();
  EXPECT_TRUE(server->SendTo(line));
  EXPECT_EQ(script.Receive(), line);
}

TEST_F(UdpServerTest, DataFromAnotherSenderIsIgnoredUntilItPings) {
  Connect();
  ScriptPeer other;
  other.Send("dcsworld,2,0,1,4,2,22,1,O", port);
  EXPECT_EQ(EventsBeforeSentinel(), Events{});

  // A new mission opens a new script socket: its ping replaces the peer, and the old socket is no longer heard.
  other.Send("dcsworld,2,0,1,8,0,0,0", port);
  EXPECT_EQ(handler.TakeThrough("connected"), Events{"connected"});
  script.Send("dcsworld,2,0,1,4,2,22,1,S", port);
  other.Send("dcsworld,2,0,1,4,2,22,1,O", port);
  EXPECT_EQ(handler.TakeThrough("data"), Events{"data type=4 plane=2 device=22 length=1 O"});
  ASSERT_TRUE(server->SendTo("x"));
  EXPECT_EQ(other.Receive(), "x");
}

TEST_F(UdpServerTest, GoneForgetsThePeerAndTheNextPingConnectsAgain) {
  Connect();
  server->UpdateLinkState(2);
  EXPECT_EQ(server->GetLinkState(), LinkState::Sending);

  clock.Advance(3000);
  portOpen->store(false);
  server->UpdateLinkState(2);
  EXPECT_EQ(server->GetLinkState(), LinkState::Gone);
  EXPECT_EQ(handler.TakeAll(), Events{"disconnected"});
  EXPECT_FALSE(server->SendTo("x"));

  script.Send("dcsworld,2,0,1,8,0,0,0", port);
  EXPECT_EQ(handler.TakeThrough("connected"), Events{"connected"});
  EXPECT_TRUE(server->SendTo("x"));
  // The evaluation after the new ping finds it recent; from gone that is reported by the ping alone.
  server->UpdateLinkState(2);
  EXPECT_EQ(server->GetLinkState(), LinkState::Sending);
  EXPECT_EQ(handler.TakeAll(), Events{});
}

struct LinkStateCase {
  LinkState stored;
  int64_t pingAgeMs;  // -1: no ping since the peer connected
  bool portOpen;
  LinkState expected;
  Events calls;
};

TEST(UdpServerLinkState, ChangeTable) {
  const std::vector<LinkStateCase> cases = {
      {LinkState::Sending, 1000, false, LinkState::Sending, {}},
      {LinkState::Sending, 1999, false, LinkState::Sending, {}},
      {LinkState::Sending, 2000, true, LinkState::Silent, {"paused"}},
      {LinkState::Sending, 3000, true, LinkState::Silent, {"paused"}},
      {LinkState::Sending, 3000, false, LinkState::Gone, {"disconnected"}},
      {LinkState::Silent, 1000, false, LinkState::Sending, {"resumed"}},
      {LinkState::Silent, 3000, true, LinkState::Silent, {}},
      {LinkState::Silent, 3000, false, LinkState::Gone, {"disconnected"}},
      {LinkState::Gone, 1000, false, LinkState::Sending, {}},
      {LinkState::Gone, 3000, true, LinkState::Silent, {}},
      {LinkState::Gone, 3000, false, LinkState::Gone, {}},
      {LinkState::NotEvaluated, 1000, false, LinkState::Sending, {}},
      {LinkState::NotEvaluated, 3000, true, LinkState::Silent, {}},
      {LinkState::NotEvaluated, 3000, false, LinkState::Gone, {}},
  };
  for (const LinkStateCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stored " << static_cast<int>(c.stored) << ", ping " << c.pingAgeMs
                                      << " ms ago, port " << (c.portOpen ? "open" : "closed"));
    CurrentPlane plane;
    RecordingHandler handler(plane);
    FakeClock clock;
    auto portOpen = std::make_shared<std::atomic<bool>>(c.portOpen);
    UdpServer server(handler, plane, clock, std::make_unique<FakePortProbe>(portOpen));
    ASSERT_TRUE(server.Start(0));
    ScriptPeer script;
    script.Send("dcsworld,2,0,1,8,0,0,0", server.GetBoundPort().value_or(0));
    ASSERT_EQ(handler.TakeThrough("connected"), Events{"connected"});

    clock.Advance(c.pingAgeMs);
    server.SetLinkState(c.stored);
    server.UpdateLinkState(2);
    EXPECT_EQ(server.GetLinkState(), c.expected);
    EXPECT_EQ(handler.TakeAll(), c.calls);
    // The next evaluation with the same result reports nothing.
    server.UpdateLinkState(2);
    EXPECT_EQ(server.GetLinkState(), c.expected);
    EXPECT_EQ(handler.TakeAll(), Events{});
  }
}

TEST(UdpServerLinkState, NoPingYetIsGoneWithoutAReport) {
  CurrentPlane plane;
  RecordingHandler handler(plane);
  FakeClock clock;
  UdpServer server(handler, plane, clock, std::make_unique<FakePortProbe>(std::make_shared<std::atomic<bool>>(true)));
  EXPECT_EQ(server.GetLinkState(), LinkState::NotEvaluated);
  EXPECT_FALSE(server.IsPeerPortOpen());  // no peer, nothing to ask about
  server.UpdateLinkState(2);
  EXPECT_EQ(server.GetLinkState(), LinkState::Gone);
  EXPECT_EQ(handler.TakeAll(), Events{});
}

TEST(UdpServerLinkState, TheSystemProbeSeesTheScriptSocket) {
  CurrentPlane plane;
  RecordingHandler handler(plane);
  FakeClock clock;
  UdpServer server(handler, plane, clock);
  ASSERT_TRUE(server.Start(0));
  auto script = std::make_unique<ScriptPeer>();
  script->Send("dcsworld,2,0,1,8,0,0,0", server.GetBoundPort().value_or(0));
  ASSERT_EQ(handler.TakeThrough("connected"), Events{"connected"});
  EXPECT_TRUE(server.IsPeerPortOpen());

  clock.Advance(3000);
  server.SetLinkState(LinkState::Sending);
  server.UpdateLinkState(2);
  EXPECT_EQ(server.GetLinkState(), LinkState::Silent);

  script.reset();  // the mission ended: the script's socket is closed
  EXPECT_FALSE(server.IsPeerPortOpen());
  server.UpdateLinkState(2);
  EXPECT_EQ(server.GetLinkState(), LinkState::Gone);
  EXPECT_EQ(handler.TakeAll(), (Events{"paused", "disconnected"}));
}

// Holds every free port of the server range, as other programs would.
class PortHolder {
 public:
  ~PortHolder() {
    for (SocketHandle& socket : sockets_) CloseSocketPlain(socket);
  }
  bool Hold(uint16_t port) {
    SocketHandle socket = CreateUdpSocket();
    if (BindSocket(socket, {kLoopbackAddress, port}) != 0) {
      CloseSocketPlain(socket);
      return false;
    }
    sockets_.push_back(socket);
    return true;
  }

 private:
  std::vector<SocketHandle> sockets_;
};

bool PortIsFree(uint16_t port) {
  PortHolder probe;
  return probe.Hold(port);
}

TEST(UdpServerPorts, ABusyPortMakesTheServerTakeTheNextFreeOne) {
  PortHolder holder;
  holder.Hold(kFirstServerPort);  // may already be held by another program; busy either way
  uint16_t expected = 0;
  for (uint16_t port = kFirstServerPort + 1; port <= kLastServerPort && expected == 0; ++port) {
    if (PortIsFree(port)) expected = port;
  }
  ASSERT_NE(expected, 0) << "every port of the range is taken on this machine";

  CurrentPlane plane;
  RecordingHandler handler(plane);
  UdpServer server(handler, plane);
  ASSERT_TRUE(server.StartOnFreePort());
  EXPECT_TRUE(server.IsStarted());
  EXPECT_EQ(server.GetPort(), expected);
  EXPECT_EQ(server.GetBoundPort(), expected);

  ScriptPeer script;
  script.Send("dcsworld,2,0,1,8,0,0,0", server.GetPort());
  EXPECT_EQ(handler.TakeThrough("connected"), Events{"connected"});
}

TEST(UdpServerPorts, WhenEveryPortIsBusyThePortReads9111) {
  PortHolder holder;
  for (uint16_t port = kFirstServerPort; port <= kLastServerPort; ++port) holder.Hold(port);

  CurrentPlane plane;
  RecordingHandler handler(plane);
  UdpServer server(handler, plane);
  EXPECT_FALSE(server.StartOnFreePort());
  EXPECT_FALSE(server.IsStarted());
  EXPECT_EQ(server.GetPort(), 9111);
  EXPECT_EQ(server.GetState(), SocketState::Stopping);
  EXPECT_EQ(server.GetSocket(), kInvalidSocket);
  EXPECT_FALSE(server.GetLastErrorText().empty());
}

// A data handler that is still running when the server is closed.
class SlowHandlerTest : public UdpServerTest {
 protected:
  void SetUp() override {
    UdpServerTest::SetUp();
    handler.whileHandlingData = [this] {
      entered.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      finished = true;
    };
    Connect();
    script.Send("dcsworld,2,0,1,4,2,22,1,X", port);
    ASSERT_EQ(entered.get_future().wait_for(testing::kEventWait), std::future_status::ready);
  }

  std::promise<void> entered;
  std::atomic<bool> finished{false};
};

TEST_F(SlowHandlerTest, CloseWaitsForTheHandlerAndReturns) {
  const auto start = std::chrono::steady_clock::now();
  server->Close(kCloseWaitSeconds);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(finished);
  EXPECT_EQ(server->GetState(), SocketState::Stopping);
  EXPECT_EQ(server->GetSocket(), kInvalidSocket);
  EXPECT_EQ(handler.TakeAll(), Events{"data type=4 plane=2 device=22 length=1 X"});
}

TEST_F(SlowHandlerTest, ARunningHandlerIsNeverCutOffEvenWhenTheWaitRunsOut) {
  server->Close(0);
  EXPECT_TRUE(finished);
  EXPECT_NE(server->GetLastErrorText().find("did not stop"), std::string::npos);
}

TEST_F(SlowHandlerTest, CloseRunsTheWaitPumpWhileItWaits) {
  std::atomic<int> pumped{0};
  server->SetWaitPump([&](int maxWaitMs) {
    ++pumped;
    std::this_thread::sleep_for(std::chrono::milliseconds(maxWaitMs));
  });
  server->Close(kCloseWaitSeconds);
  EXPECT_TRUE(finished);
  EXPECT_GT(pumped, 0);
}

TEST_F(SlowHandlerTest, DestroyingTheServerWaitsForTheHandler) {
  server.reset();
  EXPECT_TRUE(finished);
}

TEST_F(UdpServerTest, AServerCanBeStartedAgainAfterClose) {
  Connect();
  server->Close(kCloseWaitSeconds);
  EXPECT_FALSE(server->SendTo("x"));
  ASSERT_TRUE(server->Start(port));
  EXPECT_EQ(server->GetState(), SocketState::Running);
  script.Send("dcsworld,2,0,1,4,2,22,1,Y", port);
  EXPECT_EQ(handler.TakeThrough("data"), Events{"data type=4 plane=2 device=22 length=1 Y"});
}

}  // namespace
}  // namespace kestrune
