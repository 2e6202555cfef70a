#pragma once
// The check and split of one "dcsworld" text line from the export script.
//
// A line is the exact payload of one datagram; nothing beyond its bytes is read. The fields are split at commas
// (a run of commas is one separator, leading commas are skipped), and numbers read like the C library's atoi:
// leading blanks skipped, an optional sign, digits up to the first other byte, 0 when there are none. Numbers too
// large for 64 bits saturate, so no value wraps into a valid one.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/packet_header.h"

namespace kestrune {

// The shortest line there is: "dcsworld" and seven one-digit fields, a ping.
inline constexpr size_t kShortestScriptLine = 22;

enum class ScriptLineKind { Ignored, Ping, Data };

struct ScriptLine {
  ScriptLineKind kind = ScriptLineKind::Ignored;
  // tag "dcsworld", major 2, minor 0, source 1 and the type; for data lines also plane, device and length.
  PacketHeader header{};
  // Ping: whether it named a plane (its sixth field), and which.
  bool hasPlane = false;
  int plane = 0;
  // Data line: the data is header.dataLength bytes from this offset; they lie within the line.
  size_t dataOffset = 0;
};

// Checks a line: tag "dcsworld" with a comma at byte 8, major 2, any minor (kept as 0), source 1 and a type of
// 1 to 8. A ping (type 8) needs those five fields; any other type also a plane, a device and a length field, and
// its data is everything after the comma that ends the length field. A length that is negative or larger than the
// data makes the line Ignored, as does every other failed check.
ScriptLine DecodeScriptLine(std::span<const uint8_t> line);

}  // namespace kestrune
