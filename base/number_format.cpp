#include "base/number_format.h"

#include <charconv>
#include <cmath>

namespace kestrune {

void AppendInt(std::string& out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string FormatInt(int64_t value) {
  std::string out;
  AppendInt(out, value);
  return out;
}

std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (decimals < 0) decimals = 0;
  // The largest double has 309 integer digits; the buffer holds those, the point and the decimals.
  std::string out(340 + static_cast<size_t>(decimals), '\0');
  auto result = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
  out.resize(static_cast<size_t>(result.ptr - out.data()));
  return out;
}

}  // namespace kestrune
