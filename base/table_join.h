#pragma once
// Joins constant tables at compile time. Page layouts of the CDU and the DED share runs of entries (the leading
// rows of the wind pages, the fields common to both radios); each run is written once and joined into the pages
// that use it.
#include <array>
#include <cstddef>

namespace kestrune {

template <class Entry, size_t... Sizes>
constexpr std::array<Entry, (Sizes + ...)> JoinTables(const Entry (&... parts)[Sizes]) {
  std::array<Entry, (Sizes + ...)> joined{};
  size_t next = 0;
  ((void)[&] {
    for (const Entry& entry : parts) joined[next++] = entry;
  }(), ...);
  return joined;
}

}  // namespace kestrune
