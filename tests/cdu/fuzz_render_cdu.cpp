// Renders random item lists on every CDU title: the input's bytes become item names and values (a title is chosen
// from the dispatcher's list, so every page layout runs). Any crash or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "cdu/cdu_pages.h"
#include "cdu/cdu_item_list.h"
#include "cdu/cdu_renderer.h"
#include "net/packet_header.h"

namespace {

using namespace kestrune;

// Reads a length-prefixed field from the input.
bool TakeField(const uint8_t*& data, size_t& size, std::string& out) {
  if (size == 0) return false;
  size_t length = data[0] % 32;
  ++data;
  --size;
  if (length > size) length = size;
  out.assign(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto layouts = AllCduPageLayouts();
  const CduLayoutRef& ref = layouts[data[0] % layouts.size()];
  ++data;
  --size;

  IndicationList list;
  IndicationNode* last = nullptr;
  auto append = [&](std::string name) { return testing_cdu::AppendCduItem(list, last, std::move(name)); };
  append("LowerLeftCornerCDU");
  append(std::string(ref.title));
  std::string name;
  std::string value;
  while (TakeField(data, size, name)) {
    bool hasValue = !name.empty() && (static_cast<uint8_t>(name[0]) & 1) != 0;
    if (!name.empty()) name.erase(0, 1);
    // Names of the selected page come up often enough when the fuzzer learns them from the comparisons.
    IndicationNode* node = append(name);
    if (TakeField(data, size, value) && hasValue) node->value = NewIndicationValue(value);
  }
  PacketHeader header;
  InitPacketHeader(header);
  CduScreen screen;
  RenderCduScreen(header, list.get(), screen);
  RenderCduScreenShared(header, list.get(), screen);
  return 0;
}
