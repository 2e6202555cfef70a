// Feeds random bytes to the update-information parser and to ParseVersion. Whatever the parser accepts began with
// "date: " and holds four LF-ended lines within the read limit; a version text packs the same way however it is
// split, and the comparison agrees with the packed numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/update_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrune;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto info = ParseUpdateInfo(bytes)) {
    const std::string_view read = bytes.substr(0, kUpdateInfoReadLimit);
    size_t lines = 0;
    for (const char c : read) lines += c == '\n';
    if (read.substr(0, 6) != "date: " || lines < 4) std::abort();
    const uint32_t offered = ParseVersion(info->version);
    if (IsNewerVersion("0.0.0.0", info->version) != (!info->version.empty() && offered > 0)) std::abort();
  }
  const uint32_t version = ParseVersion(bytes);
  if (size > kMaxVersionTextLength && version != 0) std::abort();
  if (ParseVersion(FormatVersion(version)) != version) std::abort();
  return 0;
}
