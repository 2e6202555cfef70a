#include "icp/icp_frame_handler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/udp_server.h"

namespace kestrune {
namespace {

constexpr int64_t kPlaneFa18c = 1;
constexpr int64_t kPlaneA10c = 2;
constexpr int64_t kPlaneF16c = 6;
constexpr int64_t kPlaneF16cBms = 7;
constexpr int kAllLinesDigit = '6';

bool StartsWith(const uint8_t* bytes, size_t count, std::string_view prefix) {
  return count >= prefix.size() && std::memcmp(bytes, prefix.data(), prefix.size()) == 0;
}

bool IsBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int ParseIcpNumber(const uint8_t* bytes, size_t count) {
  size_t i = 0;
  while (i < count && IsBlank(bytes[i])) ++i;
  bool negative = false;
  if (i < count && (bytes[i] == '+' || bytes[i] == '-')) {
    negative = bytes[i] == '-';
    ++i;
  }
  int value = 0;
  for (; i < count && bytes[i] >= '0' && bytes[i] <= '9'; ++i) value = value * 10 + (bytes[i] - '0');
  return negative ? -value : value;
}

LcdLine IcpNoticeLine(int64_t plane, int row) {
  LcdLine line;
  line.fill(' ');
  std::string_view text;
  if (plane == kPlaneFa18c) {
    if (row == 1) text = "   UNSUPPORTED : FA18C";
  } else if (plane == kPlaneA10c) {
    if (row == 1) text = "   UNSUPPORTED : A10C";
  } else if (row == 1) {
    text = "   UNSUPPORTED PLANE";
  } else if (row == 2) {
    text = "          OR";
  } else if (row == 3) {
    text = "     NOT IN FLIGHT";
  }
  std::copy(text.begin(), text.end(), line.begin());
  return line;
}

void IcpFrameHandler::OnIcpFrame(const uint8_t* bytes, size_t count, IIcpPanelPort& port) {
  if (bytes == nullptr) return;
  if (count == kIcpLineRequestBytes && StartsWith(bytes, count, "@4LCD")) {
    const int digit = bytes[5];
    if (digit >= '0' && digit <= '4') {
      AnswerLine(digit - '0', port);
    } else if (digit == kAllLinesDigit) {
      for (int row = 0; row < kDedRows; ++row) AnswerLine(row, port);
    }
    return;
  }
  if (count != kIcpInputFrameBytes) return;
  if (StartsWith(bytes, count, "$6[")) {
    OnKey(ParseIcpNumber(bytes + 3, 2), ParseIcpNumber(bytes + 6, 1));
  } else if (StartsWith(bytes, count, "#6[")) {
    OnWheel(ParseIcpNumber(bytes + 3, 2), ParseIcpNumber(bytes + 6, 2));
  }
}

void IcpFrameHandler::AnswerLine(int row, IIcpPanelPort& port) {
  // The plane is read afresh for every line; the row is copied out first, so no lock is held while writing.
  const int64_t plane = plane_.Get();
  LcdLine line;
  if (plane == kPlaneF16c) {
    DedLine cells;
    ded_.CopyDcsRow(row, cells);
    DcsDedLineToLcd(cells, line);
  } else if (plane == kPlaneF16cBms) {
    BmsDedRow cells;
    ded_.CopyBmsRow(row, cells);
    BmsDedLineToLcd(cells, line);
  } else {
    line = IcpNoticeLine(plane, row);
  }
  port.WriteLine(line.data(), line.size());
}

void IcpFrameHandler::OnKey(int key, int state) {
  const int64_t plane = plane_.Get();
  std::string line;
  if (plane == kPlaneF16c) {
    line = IcpKeyToCommand(key, state);
  } else if (plane == kPlaneF16cBms) {
    IcpKeyToKeystroke(keyboard_, key, state);
  } else if (plane == kPlaneFa18c || plane == kPlaneA10c) {
    line = IcpInputIgnored(key, state);
  }
  if (!line.empty()) script_.SendLine(line);
}

void IcpFrameHandler::OnWheel(int index, int value) {
  const int64_t plane = plane_.Get();
  std::string line;
  if (plane == kPlaneF16c) {
    line = IcpAnalogToCommand(index, value);
  } else if (plane == kPlaneF16cBms) {
    IcpAnalogToKeystroke(keyboard_, wheels_, index, value);
  }
  if (!line.empty()) script_.SendLine(line);
}

}  // namespace kestrune
