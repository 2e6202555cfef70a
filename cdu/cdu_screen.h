#pragma once
// The A-10C CDU's face: 10 rows of 24 character cells.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrune {

inline constexpr int kCduRows = 10;
inline constexpr int kCduColumns = 24;
inline constexpr size_t kCduScreenBytes = kCduRows * kCduColumns * 2;  // 480

// Row-major, row 0 at the top, column 0 at the left. A cell is 0 when empty, a byte below 0x80 as its own value,
// or a two-byte character as first byte + 256 * second byte (so its little-endian bytes are the character's bytes
// in the order they arrived).
struct CduScreen {
  std::array<std::array<uint16_t, kCduColumns>, kCduRows> cells{};

  void Clear() { cells = {}; }
  bool operator==(const CduScreen&) const = default;
};

// The 480 bytes of the screen as clients receive them: cells row-major, each little-endian.
void EncodeCduScreen(const CduScreen& screen, std::span<uint8_t, kCduScreenBytes> out);

}  // namespace kestrune
