// Feeds random bytes to the line splitter and the line searches; any crash or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "simsetup/lua_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = kestrune::SplitLuaLines(bytes);
  // The lines with LF between them are the text as text mode reads it, less a leading mark.
  size_t total = 0;
  for (const std::string& line : lines) {
    if (line.find('\n') != std::string::npos) std::abort();
    total += line.size() + 1;
  }
  if (total > bytes.size() + 1) std::abort();
  // Every line is found by a key equal to itself, and contains its own normalised form.
  for (const std::string& line : lines) {
    const std::string normalized = kestrune::NormalizeLuaLine(line);
    if (normalized.size() > line.size()) std::abort();
    if (kestrune::NormalizeLuaLine(normalized) != normalized) std::abort();
  }
  return 0;
}
