#pragma once
// NameIndex: a fixed set of names, each with a number, looked up by name in a few nanoseconds. The renderers build
// one per table on first use, so that an item finds its table entries without comparing its name with every entry.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune {

inline uint64_t LoadNameWord(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline uint64_t LoadNameHalfWord(const char* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The full 128-bit product of a and b folded to 64 bits: one multiplication that mixes every bit into every bit.
inline uint64_t FoldedProduct(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
#else
  const uint64_t h = (a ^ (b * 0xC4CEB9FE1A85EC53ull)) * 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 29);
#endif
}

// A hash of a name's length and of its first and last bytes (eight of each, four of each for a shorter name, three
// bytes for the shortest). The names of one export or one table differ there; a collision only costs a comparison.
// Loads whose length depends on the name's, and one multiplication, keep it short: every item of every export is
// hashed once.
inline uint64_t QuickNameHash(std::string_view name) {
  const char* at = name.data();
  const size_t n = name.size();
  uint64_t first = 0;
  uint64_t last = 0;
  if (n >= 8) {
    first = LoadNameWord(at);
    last = LoadNameWord(at + n - 8);
  } else if (n >= 4) {
    first = LoadNameHalfWord(at);
    last = LoadNameHalfWord(at + n - 4);
  } else if (n > 0) {
    first = static_cast<unsigned char>(at[0]) | uint64_t{static_cast<unsigned char>(at[n / 2])} << 8;
    last = static_cast<unsigned char>(at[n - 1]);
  }
  return FoldedProduct(first ^ 0x9E3779B97F4A7C15ull, last ^ (n * 0xA0761D6478BD642Full) ^ 0xE7037ED1A0B428DBull);
}

// a == b for names: the first and last eight bytes are compared in place, and only the middle of a longer name
// by a call (names of one table mostly differ at their ends, and such a call costs more than a short name).
inline bool SameName(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8) {
    for (size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  if (LoadNameWord(a.data()) != LoadNameWord(b.data())) return false;
  if (LoadNameWord(a.data() + n - 8) != LoadNameWord(b.data() + n - 8)) return false;
  return n <= 16 || std::memcmp(a.data() + 8, b.data() + 8, n - 16) == 0;
}

class NameIndex {
 public:
  static constexpr uint32_t kNotFound = UINT32_MAX;

  NameIndex() = default;
  // The names with their numbers; a name given twice keeps its first number. The names' bytes must outlive the
  // index (the tables' own constant strings).
  explicit NameIndex(std::span<const std::pair<std::string_view, uint32_t>> names);

  // The number of `name`, or kNotFound.
  uint32_t Find(std::string_view name) const { return Find(name, QuickNameHash(name)); }
  // The same, with QuickNameHash(name) already known.
  uint32_t Find(std::string_view name, uint64_t hash) const {
    if (slots_.empty()) return kNotFound;
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.number == kNotFound) return kNotFound;
      if (SameName(slot.name, name)) return slot.number;
    }
  }

 private:
  struct Slot {
    std::string_view name;
    uint32_t number = kNotFound;
  };
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

}  // namespace kestrune
