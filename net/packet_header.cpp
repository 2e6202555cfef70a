#include "net/packet_header.h"

#include <algorithm>
#include <cstring>

#include "base/number_format.h"

namespace kestrune {
namespace {

void PutU16(uint8_t* out, uint16_t v) {
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t GetU16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

uint32_t GetU32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16) |
         (static_cast<uint32_t>(in[3]) << 24);
}

// "%d" of a 32-bit field: the value is shown as signed, as the C format would.
void AppendField(std::string& out, uint32_t value) {
  out += ',';
  AppendInt(out, static_cast<int32_t>(value));
}

std::string ServerLine(std::initializer_list<int64_t> fields) {
  std::string line = "dcsworld,2,0";
  for (int64_t f : fields) {
    line += ',';
    AppendInt(line, f);
  }
  return line;
}

}  // namespace

void InitPacketHeader(PacketHeader& header) {
  std::memcpy(header.tag.data(), kPacketTag, sizeof kPacketTag);
  header.versionMajor = 2;
  header.versionMinor = 0;
  header.source = Source::Server;
  header.dataType = DataType::Discovery;
  header.planeId = 0;
  header.device = 0;
  header.dataLength = 0;
}

bool CheckPacketHeader(const PacketHeader* header) {
  if (header == nullptr) return false;
  if (std::memcmp(header->tag.data(), kPacketTag, sizeof kPacketTag) != 0) return false;
  return header->versionMajor == 2;
}

void EncodePacketHeader(const PacketHeader& header, uint8_t* out) {
  std::memcpy(out, header.tag.data(), 8);
  PutU16(out + 8, header.versionMajor);
  PutU16(out + 10, header.versionMinor);
  PutU32(out + 12, header.source);
  PutU32(out + 16, header.dataType);
  PutU16(out + 20, header.planeId);
  PutU16(out + 22, header.device);
  PutU32(out + 24, header.dataLength);
}

std::array<uint8_t, kPacketHeaderSize> EncodePacketHeader(const PacketHeader& header) {
  std::array<uint8_t, kPacketHeaderSize> bytes{};
  EncodePacketHeader(header, bytes.data());
  return bytes;
}

bool DecodePacketHeader(std::span<const uint8_t> bytes, PacketHeader& header) {
  if (bytes.size() < kPacketHeaderSize) return false;
  const uint8_t* in = bytes.data();
  std::memcpy(header.tag.data(), in, 8);
  header.versionMajor = GetU16(in + 8);
  header.versionMinor = GetU16(in + 10);
  header.source = GetU32(in + 12);
  header.dataType = GetU32(in + 16);
  header.planeId = GetU16(in + 20);
  header.device = GetU16(in + 22);
  header.dataLength = GetU32(in + 24);
  return true;
}

std::string PacketToDcsText(const PacketHeader& header, std::span<const uint8_t> data) {
  std::string line = "dcsworld,";
  AppendInt(line, header.versionMajor);
  line += ',';
  AppendInt(line, header.versionMinor);
  line += ",2";
  AppendField(line, header.dataType);
  line += ',';
  AppendInt(line, header.planeId);
  line += ',';
  AppendInt(line, header.device);
  AppendField(line, header.dataLength);
  if (header.dataLength == 0) return line;
  // The data is cut at its first zero byte and never read beyond what was received.
  size_t available = std::min<size_t>(header.dataLength, data.size());
  const uint8_t* begin = data.data();
  const uint8_t* end = std::find(begin, begin + available, uint8_t{0});
  line += ',';
  line.append(reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin));
  return line;
}

std::string SetPlaneLine(int plane) { return ServerLine({2, 4, plane, 0, 0, 0}); }
std::string RegisterDisplayLine(int display) { return ServerLine({2, 7, 1, display, 1, 1}); }
std::string StopDisplayLine(int display) { return ServerLine({2, 7, 1, display, 1, 0}); }
std::string ClearAllDisplaysLine() { return ServerLine({2, 7, 1, 0, 1, 2}); }
std::string IcpKeyLine(int command, int value) { return ServerLine({2, 6, 6, 6, 9, 17, command, value}); }

std::string IcpWheelLine(int command, double value) {
  return ServerLine({2, 6, 6, 6, 9, 17, command}) + "," + FormatFixed(value, 1);
}

}  // namespace kestrune
