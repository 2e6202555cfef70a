#pragma once
#include <cstdint>

namespace kestrune {

// 64-bit multiplicative hash of a name: h = h * 33 + byte over the first `length` bytes, with wrap-around.
// 0 for a null pointer or a name whose first byte is zero.
uint64_t NameHash(const char* bytes, uint16_t length);

}  // namespace kestrune
