// TcpServer over loopback: a RecordingHandler stands in for the owner.
#include "net/tcp_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "server/client_test_support.h"
#include "net_test_support.h"

namespace kestrune {
namespace {

using testing::Bytes;
using testing::RecordingHandler;
using testing::TestClient;
using Events = std::vector<std::string>;

// Records the bytes of each read, so a test sees how reads were cut.
class ReadRecorder final : public RecordingHandler {
 public:
  using RecordingHandler::RecordingHandler;
  std::atomic<int> dataResult{1};
  std::mutex lock;
  std::vector<int> readSizes;

  int OnClientData(SocketHandle client, const uint8_t* data, int length) override {
    {
      std::lock_guard<std::mutex> guard(lock);
      readSizes.push_back(length);
    }
    RecordingHandler::OnClientData(client, data, length);
    return dataResult.load();
  }
};

class TcpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start(0, kLoopbackAddress));
    port = server.GetPort();
    ASSERT_NE(port, 0);
    EXPECT_EQ(server.GetBoundPort(), port);
  }

  CurrentPlane plane;
  ReadRecorder handler{plane};
  TcpServer server{handler};
  uint16_t port = 0;
};

TEST_F(TcpServerTest, ConnectAndLeaveWithoutSending) {
  { TestClient client(port); }
  EXPECT_EQ(handler.TakeThrough("client closed"), (Events{"client accepted", "client closed"}));
}

TEST_F(TcpServerTest, TwoPacketsInOneWriteAreOneRead) {
  TestClient client(port);
  client.Write(Bytes(28 + 5 + 28, 'x'));
  EXPECT_EQ(handler.TakeThrough("client data"), (Events{"client accepted", "client data"}));
  std::lock_guard<std::mutex> guard(handler.lock);
  EXPECT_EQ(handler.readSizes, std::vector<int>{61});
}

TEST_F(TcpServerTest, DataResultZeroClosesTheClient) {
  handler.dataResult = 0;
  TestClient client(port);
  client.Write(Bytes(28, 'x'));
  EXPECT_EQ(handler.TakeThrough("client closed"), (Events{"client accepted", "client data", "client closed"}));
  EXPECT_TRUE(client.WaitClosedByServer());
}

TEST_F(TcpServerTest, CloseEndsEveryConnection) {
  TestClient first(port);
  TestClient second(port);
  ASSERT_TRUE(handler.WaitForCount(2));
  server.Close(kCloseWaitSeconds);
  EXPECT_EQ(server.GetConnectionCount(), 0);
  EXPECT_EQ(handler.Events(), (Events{"client accepted", "client accepted", "client closed", "client closed"}));
  EXPECT_TRUE(first.WaitClosedByServer());
  EXPECT_TRUE(second.WaitClosedByServer());
}

// The client server takes the first port of 9100 to 9110 that it can bind on every address. Run only in a network
// namespace of its own (ctest's test_net_netns), where the held ports are surely held by this test and the others
// surely free.
TEST(TcpServerPortsInNamespace, StartOnFreePortSkipsHeldPorts) {
  const char* inNamespace = std::getenv("KESTRUNE_IN_NETNS");
  if (inNamespace == nullptr || std::string(inNamespace) != "1") GTEST_SKIP() << "runs only in a network namespace";
  struct Case {
    const char* what;
    uint16_t heldThrough;  // ports 9100 to this one are held
    bool started;
    uint16_t port;
  };
  const Case cases[] = {
      {"9100 held", kFirstServerPort, true, kFirstServerPort + 1},
      {"every port held", kLastServerPort, false, kLastServerPort + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SocketHandle> holders;
    for (uint32_t port = kFirstServerPort; port <= c.heldThrough; ++port) {
      holders.push_back(CreateTcpSocket());
      ASSERT_EQ(BindSocket(holders.back(), {kAnyAddress, static_cast<uint16_t>(port)}), 0) << port;
      ASSERT_EQ(ListenSocket(holders.back()), 0) << port;
    }
    CurrentPlane plane;
    RecordingHandler handler{plane};
    TcpServer server{handler};
    EXPECT_EQ(server.StartOnFreePort(), c.started);
    EXPECT_EQ(server.GetPort(), c.port);
    if (c.started) {
      EXPECT_EQ(server.GetBoundPort(), c.port);
      EXPECT_EQ(server.GetState(), SocketState::Running);
      TestClient client(c.port);
      EXPECT_EQ(handler.TakeThrough("client accepted"), (Events{"client accepted"}));
    } else {
      EXPECT_EQ(server.GetState(), SocketState::Stopping);
    }
    server.Close(kCloseWaitSeconds);
    for (SocketHandle holder : holders) CloseSocket(holder);
  }
}

}  // namespace
}  // namespace kestrune
