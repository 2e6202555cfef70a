// The simulated phone (tools/client) against the real client server and registry over loopback.
#include "tools/client/phone.h"

#include <gtest/gtest.h>

#include <sstream>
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
using testing::FakeClock;
using testing::RecordingJoystick;
using testing::ScriptPeer;

// A screen area with text placed cell by cell: CDU cells hold the byte (or two bytes of a two-byte character),
// DED cells the byte and the attribute.
Bytes ScreenArea() { return Bytes(480, 0); }
void Put(Bytes& screen, int row, int column, uint8_t low, uint8_t high) {
  const size_t at = static_cast<size_t>(row * 24 + column) * 2;
  screen[at] = low;
  screen[at + 1] = high;
}

TEST(PhoneScreens, CduGrid) {
  Bytes screen = ScreenArea();
  const std::string title = "WAYPT";
  for (size_t i = 0; i < title.size(); ++i) Put(screen, 0, static_cast<int>(1 + i), title[i], 0);
  Put(screen, 9, 23, 0xC2, 0xB0);  // the degree sign, two bytes in one cell
  const std::string expected =
      "| WAYPT                  |\n"
      "|                        |\n"
      "|                        |\n"
      "|                        |\n"
      "|                        |\n"
      "|                        |\n"
      "|                        |\n"
      "|                        |\n"
      "|                        |\n"
      "|                       \xC2\xB0|\n";
  EXPECT_EQ(phone::FormatCduScreen(screen), expected);
}

TEST(PhoneScreens, DedGridWithAttributes) {
  Bytes screen = ScreenArea();
  const std::string text = "UHF 305.00";
  for (size_t i = 0; i < text.size(); ++i) Put(screen, 0, static_cast<int>(2 + i), text[i], i >= 4 ? 1 : 0);
  Put(screen, 4, 0, '*', 1);
  const std::string expected =
      "|  UHF 305.00            |\n"
      "|                        |\n"
      "|                        |\n"
      "|                        |\n"
      "|*                       |\n"
      "|      ^^^^^^            |\n"
      "|                        |\n"
      "|                        |\n"
      "|                        |\n"
      "|^                       |\n";
  EXPECT_EQ(phone::FormatDedScreen(Bytes(screen.begin(), screen.begin() + 240)), expected);
}

TEST(PhoneDiscovery, ReadsTheAnnouncedPort) {
  const Bytes packet = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0, 0, 0, 1, 0,
                        0,   0,   0,   0,   0,   0,   6,   0,   0, 0, 0, 0, 0, 0, 0x8C, 0x23};
  EXPECT_EQ(phone::ReadDiscoveryPacket(packet, 0xC0A80002), (Ipv4Endpoint{0xC0A80002, 9100}));
  Bytes wrongType = packet;
  wrongType[16] = 2;
  EXPECT_EQ(phone::ReadDiscoveryPacket(wrongType, 1), std::nullopt);
  EXPECT_EQ(phone::ReadDiscoveryPacket(Bytes(packet.begin(), packet.end() - 1), 1), std::nullopt);
}

// The phone in script mode registers, sends an input and a joystick control, and prints what the server sends.
TEST(PhoneSession, ScriptAgainstTheServer) {
  CurrentPlane currentPlane;
  currentPlane.Exchange(2);
  ClientHost host;
  FakeClock clock;
  UdpServer udp{host, currentPlane};
  ASSERT_TRUE(udp.Start(0));
  ScriptPeer script;
  script.Send("dcsworld,2,0,1,8,0,0,0", udp.GetBoundPort().value_or(0));
  for (int i = 0; i < 500 && !udp.GetPeer(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  RecordingJoystick joystick;
  ClientRegistry registry{udp, currentPlane, joystick, clock};
  host.registry = &registry;
  TcpServer tcp{host};
  ASSERT_TRUE(tcp.Start(0, kLoopbackAddress));

  // Once the input reached the script, the registration before it has been handled: send the client a CDU
  // screen as the fan-out does.
  std::thread fanOut([&] {
    const std::optional<std::string> line = script.Receive();
    EXPECT_EQ(line, "dcsworld,2,0,2,6,2,6,9,17,3002,1");
    Bytes packet(508, 0);
    PacketHeader header;
    InitPacketHeader(header);
    header.dataType = DataType::Display;
    header.planeId = 2;
    header.device = 3;
    header.dataLength = 480;
    EncodePacketHeader(header, packet.data());
    packet[28 + 2] = 'A';
    ClientList::Locked clients = registry.Clients().Lock();
    for (ClientRecord& client : clients) {
      if (client.planeId == 2 && client.HasDevice(3)) client.Send(packet);
    }
  });

  std::istringstream in("connect 127.0.0.1:" + std::to_string(tcp.GetPort()) +
                        "\n"
                        "register 2 3\n"
                        "joystick 2 1 1005 16384\n"
                        "input 2 17,3002,1\n"
                        "wait 1500\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(phone::RunPhone({"--script"}, in, out, err), 0);
  fanOut.join();
  EXPECT_EQ(err.str(), "");
  const std::string blank = "|                        |\n";
  std::string expected = "CONNECTED 127.0.0.1:" + std::to_string(tcp.GetPort()) +
                         "\n"
                         "LINK plane 2 status 1\n"
                         "CDU plane 2 device 3\n"
                         "| A                      |\n";
  for (int row = 1; row < 10; ++row) expected += blank;
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(joystick.TakeApplied(), std::vector<Bytes>{Bytes({1, 0, 0, 0, 0xED, 0x03, 0, 0, 0, 0x40, 0, 0})});
}

}  // namespace
}  // namespace kestrune
