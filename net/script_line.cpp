#include "net/script_line.h"

#include <cstring>
#include <limits>
#include <optional>

namespace kestrune {
namespace {

// Walks the comma-separated fields of a line.
class FieldReader {
 public:
  explicit FieldReader(std::span<const uint8_t> line) : line_(line) {}

  // The next field, or nothing when only commas (or nothing) remain. `end` is the offset just past the field.
  std::optional<std::span<const uint8_t>> Next() {
    while (at_ < line_.size() && line_[at_] == ',') ++at_;
    if (at_ >= line_.size()) return std::nullopt;
    const size_t start = at_;
    while (at_ < line_.size() && line_[at_] != ',') ++at_;
    return line_.subspan(start, at_ - start);
  }

  // Offset just past the last field returned (the comma that ends it, when there is one, is at this offset).
  size_t End() const { return at_; }

 private:
  std::span<const uint8_t> line_;
  size_t at_ = 0;
};

bool IsBlank(uint8_t byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

// atoi-like reading of one field, saturating at the limits of int64_t.
int64_t ReadNumber(std::span<const uint8_t> field) {
  size_t at = 0;
  while (at < field.size() && IsBlank(field[at])) ++at;
  bool negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
    negative = field[at] == '-';
    ++at;
  }
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
    const int digit = field[at] - '0';
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

int ClampToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

ScriptLine DecodeScriptLine(std::span<const uint8_t> line) {
  ScriptLine result;
  if (line.size() < kShortestScriptLine || line[8] != ',') return result;
  if (std::memcmp(line.data(), kPacketTag, sizeof kPacketTag) != 0) return result;

  FieldReader fields(line);
  fields.Next();  // the tag, checked above
  const auto major = fields.Next();
  const auto minor = fields.Next();
  const auto source = fields.Next();
  const auto type = fields.Next();
  if (!major || !minor || !source || !type) return result;
  if (ReadNumber(*major) != 2 || ReadNumber(*source) != Source::Script) return result;
  const int64_t dataType = ReadNumber(*type);
  if (dataType < DataType::Discovery || dataType > DataType::Ping) return result;

  PacketHeader& header = result.header;
  std::memcpy(header.tag.data(), kPacketTag, sizeof kPacketTag);
  header.versionMajor = 2;
  header.versionMinor = 0;
  header.source = Source::Script;
  header.dataType = static_cast<uint32_t>(dataType);

  if (dataType == DataType::Ping) {
    if (const auto plane = fields.Next()) {
      result.hasPlane = true;
      result.plane = ClampToInt(ReadNumber(*plane));
    }
    result.kind = ScriptLineKind::Ping;
    return result;
  }

  const auto plane = fields.Next();
  const auto device = fields.Next();
  const auto length = fields.Next();
  if (!plane || !device || !length) return result;
  // Each value is stored into its header field's width.
  header.planeId = static_cast<uint16_t>(ReadNumber(*plane));
  header.device = static_cast<uint16_t>(ReadNumber(*device));
  const int64_t dataLength = ReadNumber(*length);

  size_t dataOffset = fields.End();
  if (dataOffset < line.size()) ++dataOffset;  // the comma that ends the length field
  const size_t available = line.size() - dataOffset;
  if (dataLength < 0 || static_cast<uint64_t>(dataLength) > available) return result;

  header.dataLength = static_cast<uint32_t>(dataLength);
  result.dataOffset = dataOffset;
  result.kind = ScriptLineKind::Data;
  return result;
}

}  // namespace kestrune
