#include "update/update_info.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/ascii_text.h"
#include "base/number_format.h"

namespace kestrune {
namespace {

constexpr std::string_view kRequiredStart = "date: ";
constexpr std::array<std::string_view, 4> kKeys = {"date:", "name:", "size:", "version:"};

// The line without any occurrence of its key (one pass from the left), trimmed of blanks at both ends.
std::string FieldOf(std::string_view line, std::string_view key) {
  std::string text;
  size_t at = 0;
  while (at < line.size()) {
    if (line.substr(at, key.size()) == key) {
      at += key.size();
    } else {
      text.push_back(line[at++]);
    }
  }
  return std::string(TrimAsciiBlanks(text));
}

// The leading decimal number; a value beyond 64 bits stays at the largest one instead of overflowing.
int64_t LeadingInt64(std::string_view text) {
  const LeadingNumber number = ReadLeadingNumber(text);
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t value = 0;
  for (const char digit : number.digits) {
    const auto d = static_cast<uint64_t>(digit - '0');
    if (value > (kLimit - d) / 10) {
      value = kLimit;
      break;
    }
    value = value * 10 + d;
  }
  const auto magnitude = static_cast<int64_t>(value);
  return number.negative ? -magnitude : magnitude;
}

// One part of a version: its leading number modulo 256, so 256 becomes 0 and a long digit run never overflows.
uint32_t VersionPart(std::string_view part) {
  const LeadingNumber number = ReadLeadingNumber(part);
  uint32_t value = 0;
  for (const char digit : number.digits) value = (value * 10 + static_cast<uint32_t>(digit - '0')) & 0xFFu;
  return number.negative ? (0x100u - value) & 0xFFu : value;
}

}  // namespace

LeadingNumber ReadLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsAsciiBlank(text[i])) ++i;
  LeadingNumber number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  size_t end = i;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  number.digits = text.substr(i, end - i);
  return number;
}

std::optional<UpdateInfo> ParseUpdateInfo(std::string_view bytes) {
  bytes = bytes.substr(0, kUpdateInfoReadLimit);
  if (bytes.substr(0, kRequiredStart.size()) != kRequiredStart) return std::nullopt;
  std::array<std::string_view, 4> lines;
  size_t start = 0;
  for (std::string_view& line : lines) {
    const size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;  // a line counts only with its LF
    line = bytes.substr(start, end - start);
    start = end + 1;
  }
  UpdateInfo info;
  info.date = FieldOf(lines[0], kKeys[0]);
  info.name = FieldOf(lines[1], kKeys[1]);
  info.size = LeadingInt64(FieldOf(lines[2], kKeys[2]));
  info.version = FieldOf(lines[3], kKeys[3]);
  return info;
}

uint32_t ParseVersion(std::string_view text) {
  if (text.size() > kMaxVersionTextLength) return 0;
  uint32_t version = 0;
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    uint32_t value = 0;
    if (start <= text.size()) {
      const size_t end = std::min(text.find_first_of(".,", start), text.size());
      value = VersionPart(text.substr(start, end - start));
      start = end + 1;
    }
    version = (version << 8) | value;
  }
  return version;
}

bool IsNewerVersion(std::string_view current, std::string_view offered) {
  if (current.empty() || offered.empty()) return false;
  return ParseVersion(current) < ParseVersion(offered);
}

std::string FormatVersion(uint32_t version) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    AppendInt(text, static_cast<int64_t>((version >> shift) & 0xFFu));
    if (shift != 0) text.push_back('.');
  }
  return text;
}

std::string UpdateInfoUrl(std::string_view serverBase) {
  serverBase = TrimAsciiBlanks(serverBase);
  while (!serverBase.empty() && serverBase.back() == '/') serverBase.remove_suffix(1);
  std::string url(serverBase);
  url += "/mobile/Kestrunex64.txt";
  return url;
}

bool IsCompleteDownload(const DownloadOutcome& outcome, int64_t expectedSize) {
  if (outcome.status != 200 || expectedSize <= 0 || !outcome.contentLength) return false;
  const auto expected = static_cast<uint64_t>(expectedSize);
  return *outcome.contentLength == expected && outcome.received == expected;
}

}  // namespace kestrune
