// Random datagrams through the script-line decoder: whatever it accepts must describe data inside the datagram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/script_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the datagram's size, so reading past it is caught.
  std::vector<uint8_t> datagram(data, data + size);
  const kestrune::ScriptLine line = kestrune::DecodeScriptLine(datagram);
  if (line.kind == kestrune::ScriptLineKind::Data) {
    if (line.dataOffset > datagram.size() || line.header.dataLength > datagram.size() - line.dataOffset) abort();
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < line.header.dataLength; ++i) sum = sum + datagram[line.dataOffset + i];
  }
  return 0;
}
