#include "server/client_packets.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

namespace kestrune {
namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// atoi's reading of a number, but a value that does not fit in 64 bits saturates instead of wrapping (the
// caller then finds it out of range).
int64_t ReadNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && IsCSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 10 - 1;
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (value < kLimit) value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

std::optional<int32_t> DeviceOfToken(std::string_view token) {
  if (token.size() < 2) return std::nullopt;
  int64_t offset;
  switch (token[0]) {
    case 'd':
    case 'D':
      offset = 0;
      break;
    case 'm':
    case 'M':
      offset = 100;
      break;
    default:
      return std::nullopt;
  }
  const int64_t device = ReadNumber(token.substr(1)) + offset;
  if (device < std::numeric_limits<int32_t>::min() || device > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(device);
}

}  // namespace

std::array<uint8_t, kLinkStatusPacketSize> MakeLinkStatusPacket(char status, int64_t plane) {
  PacketHeader header;
  InitPacketHeader(header);
  header.source = Source::Server;
  header.dataType = DataType::LinkStatus;
  header.planeId = static_cast<uint16_t>(plane & 0xFFFF);
  header.device = 0;
  header.dataLength = 1;
  std::array<uint8_t, kLinkStatusPacketSize> packet{};
  EncodePacketHeader(header, packet.data());
  packet[kPacketHeaderSize] = static_cast<uint8_t>(status);
  return packet;
}

std::array<uint8_t, kPacketHeaderSize> MakeClosingPacket() {
  PacketHeader header;
  InitPacketHeader(header);
  header.dataType = DataType::Ping;
  return EncodePacketHeader(header);
}

std::set<int32_t> ParseDeviceList(std::span<const uint8_t> list) {
  const auto end = std::find(list.begin(), list.end(), uint8_t{0});
  const std::string_view text(reinterpret_cast<const char*>(list.data()), static_cast<size_t>(end - list.begin()));
  std::set<int32_t> devices;
  size_t at = 0;
  while (at < text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    if (const std::optional<int32_t> device = DeviceOfToken(text.substr(at, comma - at))) devices.insert(*device);
    at = comma + 1;
  }
  return devices;
}

}  // namespace kestrune
