// TcpServer over loopback: a RecordingHandler stands in for the owner.
#include "net/tcp_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client_test_support.h"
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

// Other programs and tests may hold ports of the range, so this only asks that a held port is skipped.
TEST(TcpServerPorts, StartOnFreePortSkipsAHeldPort) {
  SocketHandle holder = CreateTcpSocket();
  const bool held = BindSocket(holder, {kAnyAddress, kFirstServerPort}) == 0 && ListenSocket(holder) == 0;
  CurrentPlane plane;
  RecordingHandler handler{plane};
  TcpServer server{handler};
  if (server.StartOnFreePort()) {
    if (held) EXPECT_GT(server.GetPort(), kFirstServerPort);
    EXPECT_LE(server.GetPort(), kLastServerPort);
    EXPECT_EQ(server.GetBoundPort(), server.GetPort());
    EXPECT_EQ(server.GetState(), SocketState::Running);
  } else {
    EXPECT_EQ(server.GetPort(), kLastServerPort + 1);
    EXPECT_EQ(server.GetState(), SocketState::Stopping);
  }
  CloseSocket(holder);
}

}  // namespace
}  // namespace kestrune
