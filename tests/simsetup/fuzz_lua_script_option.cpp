// Feeds random text to the Lua table parser. Whatever it accepts must be written back as the same Lua: the
// written text equals the input apart from blanks and line ends outside strings, and reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "simsetup/lua_script_option.h"
#include "simsetup/text_mode.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The text without blanks outside double-quoted strings.
std::string Squeeze(std::string_view text) {
  std::string out;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      out.push_back(c);
      if (c == '\\' && i + 1 < text.size()) {
        out.push_back(text[++i]);
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') inString = true;
    if (!IsBlank(c)) out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tree = kestrune::ParseLuaOptions(text);
  if (!tree) return 0;
  const std::string written = kestrune::LfToCrLf(kestrune::SerializeLuaOptions(*tree));
  if (Squeeze(written) != Squeeze(text)) std::abort();
  const auto again = kestrune::ParseLuaOptions(written);
  if (!again) std::abort();
  if (kestrune::LfToCrLf(kestrune::SerializeLuaOptions(*again)) != written) std::abort();
  return 0;
}
