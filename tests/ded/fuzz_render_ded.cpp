// Renders fuzzed DED exports. The input's first byte picks a page test whose items open the export, so every page
// layout is reached; the rest is split into table items with fuzzed values, and whatever is left is appended as
// raw list_indication text. Any crash, sanitizer report or write behind the 240 screen bytes is a fault.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ded/ded_renderer.h"

namespace {

const char kSeparator[] = "-----------------------------------------\n";

void AppendItem(std::string& text, std::string_view name, std::string_view value) {
  text += kSeparator;
  text.append(name);
  text += '\n';
  if (!value.empty()) {
    text.append(value);
    text += '\n';
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrune;
  if (size == 0) return 0;
  const auto tests = DedPageTests();
  const DedPageTest& test = tests[data[0] % tests.size()];
  ++data;
  --size;

  std::string text;
  AppendItem(text, test.firstName.empty() ? "X" : test.firstName, test.firstValue);
  if (!test.thirdName.empty()) {
    AppendItem(text, "Y", "1");
    AppendItem(text, test.thirdName, "");
  }
  // Items: one byte picks an entry of the page, one byte gives the value's length, then the value.
  const auto entries = test.page->entries;
  while (size >= 2 && data[0] != 0xFF) {
    const DedEntry& entry = entries[data[0] % entries.size()];
    const size_t length = std::min<size_t>(data[1], size - 2);
    AppendItem(text, entry.name, std::string_view(reinterpret_cast<const char*>(data + 2), length));
    data += 2 + length;
    size -= 2 + length;
  }
  text.append(reinterpret_cast<const char*>(data), size);

  std::vector<char> bytes(text.begin(), text.end());
  IndicationList list = ParseIndicationList(bytes.data(), static_cast<uint32_t>(bytes.size()));

  std::array<uint8_t, kDedScreenAreaBytes> area;
  area.fill(0xA5);
  const int result = RenderDedScreen(PacketHeader{}, list.get(), area.data());
  if (!list && result != 0) std::abort();
  for (size_t i = kDedScreenBytes; i < area.size(); ++i) {
    if (area[i] != 0xA5) std::abort();
  }
  if (!list) return 0;  // no list: the area is left as it was
  // Every attribute is 0 or 1, and an empty cell has none: the parser ends a line at a zero byte, so no value
  // can put a zero character into a cell.
  for (size_t i = 0; i < kDedScreenBytes; i += 2) {
    if (area[i + 1] > 1 || (area[i] == 0 && area[i + 1] != 0)) std::abort();
  }
  return 0;
}
