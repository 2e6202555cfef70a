// The remote-client rows over a hand-driven clock.
#include "server/client_rows.h"

#include <gtest/gtest.h>

#include <set>

#include "net/net_test_support.h"

namespace kestrune {
namespace {

using testing::FakeClock;

ClientRows::PeerLookup Peer(uint32_t address, uint16_t port) {
  return [=] { return std::optional<Ipv4Endpoint>(Ipv4Endpoint{address, port}); };
}

std::vector<ClientRowImage> Images(const ClientRows& rows) {
  std::vector<ClientRowImage> images;
  for (const ClientRow& row : rows.Rows()) images.push_back(row.image);
  return images;
}

TEST(ClientRows, Lifecycle) {
  FakeClock clock;  // starts on a whole second
  ClientRows rows(clock);
  std::set<SocketHandle> live = {7};
  const auto isLive = [&](SocketHandle s) { return live.contains(s); };

  EXPECT_EQ(rows.FindOrAddClientRow(7, Peer(0xC0A80105, 50123)), 0u);
  ClientRow expected{7, "TCP", "192.168.1.5", "50123", 1000, ClientRowImage::New};
  EXPECT_EQ(rows.Rows(), std::vector<ClientRow>{expected});

  clock.Advance(400);
  EXPECT_EQ(rows.FindOrAddClientRow(7, nullptr), 0u);  // the peer is not read again
  rows.Refresh(isLive);
  EXPECT_EQ(Images(rows), std::vector<ClientRowImage>{ClientRowImage::Active});  // the same second: still lit

  clock.Advance(600);
  rows.Refresh(isLive);
  EXPECT_EQ(Images(rows), std::vector<ClientRowImage>{ClientRowImage::Idle});

  clock.Advance(5000);
  rows.FindOrAddClientRow(7, nullptr);
  EXPECT_EQ(rows.Rows().at(0).lastActivitySeconds, 1006);
  EXPECT_EQ(Images(rows), std::vector<ClientRowImage>{ClientRowImage::Active});

  rows.RemoveRow(7);
  EXPECT_TRUE(rows.Rows().empty());
}

TEST(ClientRows, KeyedByConnectionNotAddress) {
  FakeClock clock;
  ClientRows rows(clock);
  // Two connections whose address texts are equal, and one whose address cannot be read.
  rows.FindOrAddClientRow(3, Peer(0x7F000001, 9000));
  rows.FindOrAddClientRow(4, Peer(0x7F000001, 9000));
  rows.FindOrAddClientRow(5, [] { return std::optional<Ipv4Endpoint>(); });
  const std::vector<ClientRow> all = rows.Rows();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].address, "?");
  EXPECT_EQ(all[2].port, "?");

  rows.RemoveRow(3);
  ASSERT_EQ(rows.Rows().size(), 2u);
  EXPECT_EQ(rows.Rows()[0].connection, 4u);
}

TEST(ClientRows, RefreshGreysEveryIdleRowAndDropsEveryGoneConnection) {
  FakeClock clock;
  ClientRows rows(clock);
  for (SocketHandle s = 1; s <= 5; ++s) rows.FindOrAddClientRow(s, Peer(0x0A000001, static_cast<uint16_t>(s)));
  clock.Advance(1000);
  rows.Refresh([](SocketHandle) { return true; });
  EXPECT_EQ(Images(rows), std::vector<ClientRowImage>(5, ClientRowImage::Idle));

  const uint64_t before = rows.Revision();
  rows.Refresh([](SocketHandle s) { return s != 2 && s != 4; });
  EXPECT_NE(rows.Revision(), before);
  std::vector<SocketHandle> left;
  for (const ClientRow& row : rows.Rows()) left.push_back(row.connection);
  EXPECT_EQ(left, (std::vector<SocketHandle>{1, 3, 5}));
}

}  // namespace
}  // namespace kestrune
