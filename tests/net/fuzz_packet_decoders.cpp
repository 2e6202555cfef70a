// Random bytes through the packet decoders: a header and its data walked as a client stream would be, and the
// relay line built from each packet.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/packet_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::span<const uint8_t> rest(bytes);
  kestrune::PacketHeader header;
  while (kestrune::DecodePacketHeader(rest, header)) {
    rest = rest.subspan(kestrune::kPacketHeaderSize);
    if (!kestrune::CheckPacketHeader(&header)) break;
    if (header.dataLength > rest.size()) break;
    kestrune::PacketToDcsText(header, rest.first(header.dataLength));
    rest = rest.subspan(header.dataLength);
  }
  return 0;
}
