#pragma once
// The header of every message between the server, the export script and the mobile clients.
//
// Binary form: 28 bytes, little-endian, no padding, the data follows at byte 28. Text form (to and from the
// export script): the same fields as decimal text after the tag "dcsworld", separated by commas, then a comma
// and the data when there is any.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestrune {

inline constexpr size_t kPacketHeaderSize = 28;
inline constexpr char kPacketTag[8] = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd'};

// Kinds of message (PacketHeader::dataType).
namespace DataType {
enum : uint32_t {
  Discovery = 1,
  Display = 2,
  JpegFrame = 3,
  Values = 4,
  Query = 5,
  Input = 6,
  Register = 7,
  Ping = 8,
  LinkStatus = 9,
  Joystick = 10,
};
}

// Who wrote a message (PacketHeader::source).
namespace Source {
enum : uint32_t {
  Script = 1,
  Server = 2,
  Client = 3,
};
}

struct PacketHeader {
  std::array<char, 8> tag{};
  uint16_t versionMajor = 0;
  uint16_t versionMinor = 0;
  uint32_t source = 0;
  uint32_t dataType = 0;
  uint16_t planeId = 0;
  uint16_t device = 0;
  uint32_t dataLength = 0;
};

// Fills every field with its default: "dcsworld", 2, 0, source 2 (server), type 1, plane 0, device 0, length 0.
void InitPacketHeader(PacketHeader& header);

// True when the header is present, its tag is exactly "dcsworld" and its major version is 2.
bool CheckPacketHeader(const PacketHeader* header);

// Writes the 28 header bytes to out, little-endian.
void EncodePacketHeader(const PacketHeader& header, uint8_t* out);
std::array<uint8_t, kPacketHeaderSize> EncodePacketHeader(const PacketHeader& header);

// Reads a header from the first 28 bytes of `bytes`. False when fewer than 28 bytes are given.
bool DecodePacketHeader(std::span<const uint8_t> bytes, PacketHeader& header);

// The "dcsworld" text line of a client packet, for the export script. The source field is always written as 2
// (the server). `data` holds the bytes received after the header; at most dataLength of them are used and the
// text stops at the first zero byte, while the length field keeps dataLength.
std::string PacketToDcsText(const PacketHeader& header, std::span<const uint8_t> data);

// Lines the server writes to the export script.
std::string SetPlaneLine(int plane);               // "dcsworld,2,0,2,4,<plane>,0,0,0"
std::string RegisterDisplayLine(int display);      // "dcsworld,2,0,2,7,1,<display>,1,1"
std::string StopDisplayLine(int display);          // "dcsworld,2,0,2,7,1,<display>,1,0"
std::string ClearAllDisplaysLine();                // "dcsworld,2,0,2,7,1,0,1,2"
std::string IcpKeyLine(int command, int value);    // "dcsworld,2,0,2,6,6,6,9,17,<command>,<value>"
std::string IcpWheelLine(int command, double value);  // "dcsworld,2,0,2,6,6,6,9,17,<command>,<value %0.1f>"

}  // namespace kestrune
