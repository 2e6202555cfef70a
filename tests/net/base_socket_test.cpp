// IBaseSocket and the socket layer over real loopback sockets. The TCP server here is a test-only subclass; the
// program's TcpServer is built on the same base.
#include "net/base_socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <future>
#include <thread>

#include "net/socket_api.h"
#include "net_test_support.h"

namespace kestrune {
namespace {

using Events = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// Records hooks as text: "accept", "receive <bytes>", "disconnect"; checks the user-data pointer on the way.
class TestTcpServer : public IBaseSocket {
 public:
  ~TestTcpServer() override { Close(kDestructorCloseWaitSeconds); }

  // Runs in OnReceive; its result is the hook's result.
  std::function<bool(const std::string&)> onReceive = [](const std::string&) { return true; };

  bool WaitFor(std::string_view event, size_t count) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, testing::kEventWait, [&] {
      return static_cast<size_t>(std::count(events_.begin(), events_.end(), std::string(event))) >= count;
    });
  }
  Events TakeAll() {
    std::lock_guard<std::mutex> guard(lock_);
    return std::move(events_);
  }

 protected:
  bool OnAccept(SocketHandle, void** userData) override {
    EXPECT_EQ(*userData, nullptr);
    *userData = &marker_;
    Record("accept");
    return true;
  }
  bool OnReceive(SocketHandle, void** userData, uint8_t* data, int count, const Ipv4Endpoint* sender) override {
    EXPECT_EQ(*userData, &marker_);
    EXPECT_EQ(sender, nullptr);
    const std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
    Record("receive " + bytes);
    return onReceive(bytes);
  }
  void OnDisconnect(SocketHandle, void** userData) override {
    EXPECT_EQ(*userData, &marker_);
    Record("disconnect");
  }

 private:
  void Record(std::string event) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      events_.push_back(std::move(event));
    }
    changed_.notify_all();
  }

  int marker_ = 0;
  std::mutex lock_;
  std::condition_variable changed_;
  Events events_;
};

class TcpBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.StartTcpServer(0, kLoopbackAddress));
    port = server.GetBoundPort().value_or(0);
    ASSERT_NE(port, 0);
  }
  void TearDown() override {
    for (SocketHandle& client : clients) CloseSocketPlain(client);
  }
  SocketHandle ConnectClient() {
    SocketHandle client = ConnectWithTimeout("127.0.0.1", port, 5);
    EXPECT_NE(client, kInvalidSocket);
    clients.push_back(client);
    return client;
  }
  void WaitForConnectionCount(int count) {
    const auto deadline = Clock::now() + testing::kEventWait;
    while (server.GetConnectionCount() != count && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server.GetConnectionCount(), count);
  }
  // True when the peer closed the connection (end of stream or a reset) within the wait.
  static bool PeerClosed(SocketHandle client) {
    if (WaitReadable(client, 5000) != WaitResult::Ready) return false;
    uint8_t byte = 0;
    return ReceiveBytes(client, &byte, 1) <= 0;
  }

  TestTcpServer server;
  uint16_t port = 0;
  std::vector<SocketHandle> clients;
};

TEST_F(TcpBaseTest, AClientThatConnectsAndClosesAtOnceIsAcceptedThenDisconnected) {
  SocketHandle client = ConnectClient();
  CloseSocketPlain(client);
  clients.clear();
  ASSERT_TRUE(server.WaitFor("disconnect", 1));
  EXPECT_EQ(server.TakeAll(), (Events{"accept", "disconnect"}));
  WaitForConnectionCount(0);
}

TEST_F(TcpBaseTest, ARefusingReceiveClosesThatClientOnly) {
  server.onReceive = [](const std::string& bytes) { return bytes != "bye"; };
  const SocketHandle keep = ConnectClient();
  const SocketHandle leave = ConnectClient();
  ASSERT_TRUE(server.WaitFor("accept", 2));
  ASSERT_TRUE(SendAll(keep, reinterpret_cast<const uint8_t*>("hello"), 5));
  ASSERT_TRUE(server.WaitFor("receive hello", 1));
  ASSERT_TRUE(SendAll(leave, reinterpret_cast<const uint8_t*>("bye"), 3));
  ASSERT_TRUE(server.WaitFor("disconnect", 1));
  EXPECT_TRUE(PeerClosed(leave));
  WaitForConnectionCount(1);
  EXPECT_EQ(WaitReadable(keep, 100), WaitResult::TimedOut);  // still open, nothing to read
}

TEST_F(TcpBaseTest, CloseWithThreeIdleConnectionsEndsThemAllInBoundedTime) {
  for (int i = 0; i < 3; ++i) ConnectClient();
  ASSERT_TRUE(server.WaitFor("accept", 3));
  WaitForConnectionCount(3);

  const auto start = Clock::now();
  server.Close(kCloseWaitSeconds);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(server.GetConnectionCount(), 0);
  EXPECT_EQ(server.GetState(), SocketState::Stopping);
  EXPECT_EQ(server.GetSocket(), kInvalidSocket);
  EXPECT_EQ(server.TakeAll(), (Events{"accept", "accept", "accept", "disconnect", "disconnect", "disconnect"}));
  for (SocketHandle client : clients) EXPECT_TRUE(PeerClosed(client));
}

TEST_F(TcpBaseTest, CloseWaitsForAReceiveHookThatIsStillRunning) {
  std::promise<void> entered;
  std::atomic<bool> finished{false};
  server.onReceive = [&](const std::string&) {
    entered.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    finished = true;
    return true;
  };
  for (int i = 0; i < 3; ++i) ConnectClient();
  ASSERT_TRUE(server.WaitFor("accept", 3));
  ASSERT_TRUE(SendAll(clients[0], reinterpret_cast<const uint8_t*>("x"), 1));
  ASSERT_EQ(entered.get_future().wait_for(testing::kEventWait), std::future_status::ready);

  const auto start = Clock::now();
  server.Close(kCloseWaitSeconds);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(finished);
  EXPECT_EQ(server.GetConnectionCount(), 0);
  const Events events = server.TakeAll();
  EXPECT_EQ(std::count(events.begin(), events.end(), "disconnect"), 3);
}

TEST_F(TcpBaseTest, TwoClientsAreServedAtTheSameTime) {
  std::mutex lock;
  std::condition_variable bothInside;
  int inside = 0;
  std::atomic<int> sawTheOther{0};
  server.onReceive = [&](const std::string&) {
    std::unique_lock<std::mutex> guard(lock);
    ++inside;
    bothInside.notify_all();
    if (bothInside.wait_for(guard, testing::kEventWait, [&] { return inside >= 2; })) ++sawTheOther;
    return true;
  };
  const SocketHandle first = ConnectClient();
  const SocketHandle second = ConnectClient();
  ASSERT_TRUE(SendAll(first, reinterpret_cast<const uint8_t*>("1"), 1));
  ASSERT_TRUE(SendAll(second, reinterpret_cast<const uint8_t*>("2"), 1));
  ASSERT_TRUE(server.WaitFor("receive 1", 1));
  ASSERT_TRUE(server.WaitFor("receive 2", 1));
  server.Close(kCloseWaitSeconds);
  EXPECT_EQ(sawTheOther, 2);
}

TEST(TcpBase, StartOnAPortThatIsHeldFailsAndLeavesTheObjectClosed) {
  SocketHandle holder = CreateTcpSocket();
  ASSERT_EQ(BindSocket(holder, {kLoopbackAddress, 0}), 0);
  ASSERT_EQ(ListenSocket(holder), 0);
  const uint16_t held = LocalEndpoint(holder)->port;

  TestTcpServer server;
  EXPECT_FALSE(server.StartTcpServer(held, kLoopbackAddress));
  EXPECT_EQ(server.GetState(), SocketState::Stopping);
  EXPECT_EQ(server.GetSocket(), kInvalidSocket);
  EXPECT_FALSE(server.GetLastErrorText().empty());

  EXPECT_TRUE(server.StartTcpServer(0, kLoopbackAddress));
  EXPECT_EQ(server.GetState(), SocketState::Running);
  CloseSocketPlain(holder);
}

TEST(TcpBase, CloseOnANeverStartedObjectOnlySetsTheState) {
  TestTcpServer server;
  EXPECT_EQ(server.GetState(), SocketState::Idle);
  server.Close(kCloseWaitSeconds);
  EXPECT_EQ(server.GetState(), SocketState::Stopping);
  EXPECT_EQ(server.GetSocket(), kInvalidSocket);
  EXPECT_EQ(server.TakeAll(), Events{});
}

// A datagram server whose receive hook ends the thread on "stop".
class TestUdpServer : public IBaseSocket {
 public:
  ~TestUdpServer() override { Close(kDestructorCloseWaitSeconds); }
  std::atomic<int> received{0};
  std::promise<void> threadEnded;

 protected:
  bool OnReceive(SocketHandle socket, void** userData, uint8_t* data, int count, const Ipv4Endpoint* sender) override {
    EXPECT_EQ(socket, GetSocket());
    EXPECT_EQ(*userData, nullptr);
    *userData = this;  // a fresh null pointer comes with every datagram
    EXPECT_NE(sender, nullptr);
    ++received;
    return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(count)) != "stop";
  }
  void OnThreadEnd() override { threadEnded.set_value(); }
};

TEST(UdpBase, AReceiveHookThatReturnsFalseEndsTheDatagramThread) {
  TestUdpServer server;
  ASSERT_TRUE(server.StartUdpServer(0));
  const uint16_t port = server.GetBoundPort().value_or(0);
  testing::ScriptPeer peer;
  peer.Send("one", port);
  peer.Send("stop", port);
  ASSERT_EQ(server.threadEnded.get_future().wait_for(testing::kEventWait), std::future_status::ready);
  EXPECT_EQ(server.received, 2);
  EXPECT_EQ(server.GetSocket(), kInvalidSocket);
  EXPECT_EQ(server.GetState(), SocketState::Running);
  server.Close(kCloseWaitSeconds);
  EXPECT_EQ(server.GetState(), SocketState::Stopping);
}

TEST(ConnectWithTimeout, ConnectsToALoopbackListenerByAddressOrName) {
  SocketHandle listener = CreateTcpSocket();
  ASSERT_EQ(BindSocket(listener, {kLoopbackAddress, 0}), 0);
  ASSERT_EQ(ListenSocket(listener), 0);
  const uint16_t port = LocalEndpoint(listener)->port;

  // "127.1" starts with a digit but is no dotted address: it goes to the resolver, which reads it as 127.0.0.1.
  for (const char* host : {"127.0.0.1", "localhost", "127.1"}) {
    SCOPED_TRACE(host);
    SocketHandle socket = ConnectWithTimeout(host, port, 5);
    ASSERT_NE(socket, kInvalidSocket);
    EXPECT_EQ(RemoteEndpoint(socket), (Ipv4Endpoint{kLoopbackAddress, port}));
    // The socket is back in blocking mode and usable.
    EXPECT_TRUE(SendAll(socket, reinterpret_cast<const uint8_t*>("x"), 1));
    CloseSocket(socket);
    EXPECT_EQ(socket, kInvalidSocket);
    CloseSocket(socket);  // a second close does nothing
  }
  CloseSocketPlain(listener);
}

TEST(ConnectWithTimeout, ARefusedConnectionFails) {
  SocketHandle unused = CreateTcpSocket();
  ASSERT_EQ(BindSocket(unused, {kLoopbackAddress, 0}), 0);
  const uint16_t port = LocalEndpoint(unused)->port;
  CloseSocketPlain(unused);  // bound but never listening: nothing accepts on this port

  EXPECT_EQ(ConnectWithTimeout("127.0.0.1", port, 2), kInvalidSocket);
}

TEST(SocketLayer, DottedAddressesAreReadStrictly) {
  EXPECT_EQ(ParseDottedIpv4("127.0.0.1"), kLoopbackAddress);
  EXPECT_EQ(ParseDottedIpv4("255.255.255.255"), 0xFFFFFFFFu);
  for (const char* bad : {"127.1", "127.0.0.1.", "256.0.0.1", "1.2.3", "01.2.3.4", "1.2.3.4x", " 1.2.3.4", ""}) {
    EXPECT_EQ(ParseDottedIpv4(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(FormatEndpoint({kLoopbackAddress, 9100}), "127.0.0.1:9100");
}

TEST(SocketLayer, ErrorTextsComeFromTheSystem) {
  SocketHandle first = CreateUdpSocket();
  SocketHandle second = CreateUdpSocket();
  ASSERT_EQ(BindSocket(first, {kLoopbackAddress, 0}), 0);
  const int error = BindSocket(second, {kLoopbackAddress, LocalEndpoint(first)->port});
  EXPECT_TRUE(IsAddressInUseError(error));
  const std::string text = FormatErrorText(error);
  EXPECT_FALSE(text.empty());
  EXPECT_LE(text.size(), 1023u);
  CloseSocketPlain(first);
  CloseSocketPlain(second);
}

}  // namespace
}  // namespace kestrune
