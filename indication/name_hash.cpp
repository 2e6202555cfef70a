#include "indication/name_hash.h"

namespace kestrune {

uint64_t NameHash(const char* bytes, uint16_t length) {
  if (bytes == nullptr || length == 0 || bytes[0] == '\0') return 0;
  uint64_t h = 0;
  for (uint16_t i = 0; i < length; ++i) h = h * 33 + static_cast<unsigned char>(bytes[i]);
  return h;
}

}  // namespace kestrune
