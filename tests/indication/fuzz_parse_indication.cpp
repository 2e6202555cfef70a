// Feeds random bytes to the indication parser and identification; any crash or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indication/display_identification.h"
#include "indication/indication.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);  // exact size: the parser must stay inside it
  kestrune::IndicationList list = kestrune::ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  for (int device = 0; device <= 10; ++device) kestrune::IdentifyDisplay(list.get(), device);
  return 0;
}
