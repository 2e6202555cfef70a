// The system's adapters on POSIX: every IPv4 interface that is up, from getifaddrs. There is no
// network-connections list, so every adapter counts as connected.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "net/udp_client_broadcast.h"

namespace kestrune {
namespace {

std::string DottedText(const sockaddr* address) {
  if (address == nullptr || address->sa_family != AF_INET) return {};
  char text[INET_ADDRSTRLEN] = {};
  const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
  if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) == nullptr) return {};
  return text;
}

class PosixAdapterSource final : public IAdapterSource {
 public:
  void EnumerateConnections(std::vector<NetConnectionRecord>& connections) override { connections.clear(); }

  bool ListAdapters(std::vector<AdapterRecord>& adapters) override {
    adapters.clear();
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return false;
    uint32_t context = 0;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
      if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
      if ((entry->ifa_flags & IFF_UP) == 0) continue;
      AdapterRecord adapter;
      adapter.name = entry->ifa_name;
      adapter.description = entry->ifa_name;
      adapter.address = {++context, DottedText(entry->ifa_addr), DottedText(entry->ifa_netmask)};
      adapters.push_back(std::move(adapter));
    }
    freeifaddrs(first);
    return true;
  }
};

}  // namespace

std::unique_ptr<IAdapterSource> MakeSystemAdapterSource() { return std::make_unique<PosixAdapterSource>(); }

}  // namespace kestrune
