// The UDP port probe over the system's IPv4 UDP table.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>

#include <vector>

#include "net/udp_port_probe.h"

namespace kestrune {
namespace {

class UdpTablePortProbe final : public IUdpPortProbe {
 public:
  bool IsUdpPortOpen(uint16_t port) override {
    if (port == 0) return false;
    std::vector<unsigned char> buffer;
    DWORD size = 0;
    DWORD result = GetExtendedUdpTable(nullptr, &size, FALSE, AF_INET, UDP_TABLE_OWNER_MODULE, 0);
    // The table may grow between the size query and the read; ask again a few times before giving up.
    for (int attempt = 0; attempt < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
      buffer.assign(size, 0);
      result = GetExtendedUdpTable(buffer.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_MODULE, 0);
    }
    if (result != NO_ERROR || buffer.size() < sizeof(MIB_UDPTABLE_OWNER_MODULE)) return false;

    const auto* table = reinterpret_cast<const MIB_UDPTABLE_OWNER_MODULE*>(buffer.data());
    const size_t capacity =
        (buffer.size() - offsetof(MIB_UDPTABLE_OWNER_MODULE, table)) / sizeof(MIB_UDPROW_OWNER_MODULE);
    const size_t rows = table->dwNumEntries < capacity ? table->dwNumEntries : capacity;
    // dwLocalPort holds the port in network byte order in its low 16 bits.
    for (size_t i = 0; i < rows; ++i) {
      if (ntohs(static_cast<u_short>(table->table[i].dwLocalPort)) == port) return true;
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<IUdpPortProbe> MakeSystemUdpPortProbe() { return std::make_unique<UdpTablePortProbe>(); }

}  // namespace kestrune
