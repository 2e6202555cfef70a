#include "net/packet_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kestrune {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(PacketHeader, InitWritesExactlyTheDefaultHeaderBytes) {
  PacketHeader header;
  header.tag = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  header.versionMajor = 0xAAAA;
  header.source = 0xAAAAAAAA;
  header.dataType = 0xAAAAAAAA;
  header.planeId = 0xAAAA;
  header.device = 0xAAAA;
  header.dataLength = 0xAAAAAAAA;
  InitPacketHeader(header);

  std::vector<uint8_t> record(40, 0xAA);
  EncodePacketHeader(header, record.data());
  const std::vector<uint8_t> expected = {0x64, 0x63, 0x73, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0x02, 0x00,
                                         0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.begin() + 28), expected);
  for (size_t i = 28; i < record.size(); ++i) EXPECT_EQ(record[i], 0xAA) << i;
}

TEST(PacketHeader, EncodeDecodeIsLittleEndianAndRoundTrips) {
  PacketHeader header;
  InitPacketHeader(header);
  header.source = 3;
  header.dataType = 0x0A0B0C0D;
  header.planeId = 0x0102;
  header.device = 0x0304;
  header.dataLength = 0x11223344;
  auto bytes = EncodePacketHeader(header);
  EXPECT_EQ(bytes[16], 0x0D);
  EXPECT_EQ(bytes[19], 0x0A);
  EXPECT_EQ(bytes[20], 0x02);
  EXPECT_EQ(bytes[23], 0x03);
  EXPECT_EQ(bytes[24], 0x44);
  EXPECT_EQ(bytes[27], 0x11);

  PacketHeader decoded;
  ASSERT_TRUE(DecodePacketHeader(bytes, decoded));
  EXPECT_EQ(EncodePacketHeader(decoded), bytes);
  EXPECT_FALSE(DecodePacketHeader(std::span<const uint8_t>(bytes.data(), 27), decoded));
}

TEST(PacketHeader, CheckPacketHeader) {
  EXPECT_FALSE(CheckPacketHeader(nullptr));
  PacketHeader header;
  InitPacketHeader(header);
  EXPECT_TRUE(CheckPacketHeader(&header));

  header.versionMinor = 7;
  header.source = 99;
  header.dataType = 12345;
  EXPECT_TRUE(CheckPacketHeader(&header));

  PacketHeader upper = header;
  upper.tag[3] = 'W';
  EXPECT_FALSE(CheckPacketHeader(&upper));

  PacketHeader major3 = header;
  major3.versionMajor = 3;
  EXPECT_FALSE(CheckPacketHeader(&major3));
}

struct TextCase {
  const char* name;
  uint32_t source, dataType;
  uint16_t plane, device;
  uint32_t dataLength;
  std::vector<uint8_t> data;
  const char* expected;
};

TEST(PacketToDcsText, Cases) {
  std::vector<uint8_t> cut = Bytes("17,3002,1.0");
  cut.push_back(0);
  cut.push_back(0);
  std::vector<uint8_t> middleZero = {'a', 'b', 0, 'c', 'd'};
  const TextCase cases[] = {
      {"example from a client", 3, 6, 6, 6, 13, cut, "dcsworld,2,0,2,6,6,6,13,17,3002,1.0"},
      {"no data gives eight fields", 3, 7, 2, 3, 0, {}, "dcsworld,2,0,2,7,2,3,0"},
      {"source always 2", 1, 5, 2, 24, 1, Bytes("x"), "dcsworld,2,0,2,5,2,24,1,x"},
      {"top bit of type is negative", 3, 0x80000000u, 0, 0, 0, {}, "dcsworld,2,0,2,-2147483648,0,0,0"},
      {"cut at zero byte", 3, 6, 6, 6, 5, middleZero, "dcsworld,2,0,2,6,6,6,5,ab"},
      {"commas and line feeds kept", 3, 6, 1, 6, 6, Bytes("1,2\n3,"), "dcsworld,2,0,2,6,1,6,6,1,2\n3,"},
      {"data shorter than length is not overread", 3, 6, 6, 6, 100, Bytes("abc"), "dcsworld,2,0,2,6,6,6,100,abc"},
  };
  for (const auto& c : cases) {
    PacketHeader header;
    InitPacketHeader(header);
    header.source = c.source;
    header.dataType = c.dataType;
    header.planeId = c.plane;
    header.device = c.device;
    header.dataLength = c.dataLength;
    EXPECT_EQ(PacketToDcsText(header, c.data), c.expected) << c.name;
  }
}

TEST(ServerLines, ExactText) {
  EXPECT_EQ(SetPlaneLine(6), "dcsworld,2,0,2,4,6,0,0,0");
  EXPECT_EQ(RegisterDisplayLine(3), "dcsworld,2,0,2,7,1,3,1,1");
  EXPECT_EQ(StopDisplayLine(7), "dcsworld,2,0,2,7,1,7,1,0");
  EXPECT_EQ(ClearAllDisplaysLine(), "dcsworld,2,0,2,7,1,0,1,2");
  EXPECT_EQ(IcpKeyLine(3031, -1), "dcsworld,2,0,2,6,6,6,9,17,3031,-1");
  EXPECT_EQ(IcpWheelLine(3032, 0.6), "dcsworld,2,0,2,6,6,6,9,17,3032,0.6");
  EXPECT_EQ(IcpWheelLine(3032, 0.0), "dcsworld,2,0,2,6,6,6,9,17,3032,0.0");
}

}  // namespace
}  // namespace kestrune
