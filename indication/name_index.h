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

// A hash of a name's length and of its first and last eight bytes (its bytes one by one when it is shorter). The
// names of one export or one table differ there; a collision only costs a comparison.
inline uint64_t QuickNameHash(std::string_view name) {
  uint64_t h = name.size() * 0x9E3779B97F4A7C15ull;
  if (name.size() >= 8) {
    h = (h ^ LoadNameWord(name.data())) * 0xFF51AFD7ED558CCDull;
    h = (h ^ LoadNameWord(name.data() + name.size() - 8)) * 0xC4CEB9FE1A85EC53ull;
  } else {
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  }
  return h ^ (h >> 29);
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
  uint32_t Find(std::string_view name) const {
    if (slots_.empty()) return kNotFound;
    for (size_t i = QuickNameHash(name) & mask_;; i = (i + 1) & mask_) {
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
