// Random bytes through the client handler, cut into reads at points the input chooses, so the per-connection
// reassembly, the length checks, the registration's device list and the relay line all see hostile input.
// The connection is a handle that names no socket: sends fail and the script link has no peer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/client_registry.h"
#include "net/network_handler.h"

namespace {

class NoHost final : public kestrune::INetworkHandler {
 public:
  int OnDcsData(kestrune::SocketHandle, const kestrune::PacketHeader&, uint8_t*, int,
                const kestrune::Ipv4Endpoint&) override {
    return 1;
  }
  int OnDcsConnected(kestrune::SocketHandle) override { return 1; }
  int OnDcsPaused(kestrune::SocketHandle) override { return 1; }
  int OnDcsResumed(kestrune::SocketHandle) override { return 1; }
  int OnDcsDisconnected(kestrune::SocketHandle) override { return 1; }
  int OnPlaneChanged(int) override { return 1; }
  int OnClientAccepted(kestrune::SocketHandle) override { return 1; }
  int OnClientData(kestrune::SocketHandle, const uint8_t*, int) override { return 1; }
  int OnClientClosed(kestrune::SocketHandle) override { return 0; }
};

class IdleJoystick final : public kestrune::IJoystick {
 public:
  bool IsReady() const override { return true; }
  void Apply(std::span<const uint8_t>) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static NoHost host;
  static kestrune::CurrentPlane plane;
  static kestrune::UdpServer udp(host, plane);
  static IdleJoystick joystick;
  kestrune::ClientRegistry registry(udp, plane, joystick);
  constexpr kestrune::SocketHandle kConnection = 1u << 30;  // no such descriptor
  plane.Exchange(data[0] % 8);
  const size_t cut = data[1];
  const uint8_t* bytes = data + 2;
  size_t left = size - 2;
  // Copied into buffers of their own, so a read past a chunk is caught.
  while (left > 0) {
    const size_t chunk = cut == 0 || cut > left ? left : cut;
    std::vector<uint8_t> read(bytes, bytes + chunk);
    if (registry.OnClientData(kConnection, read.data(), static_cast<int>(read.size())) == 0) break;
    bytes += chunk;
    left -= chunk;
  }
  registry.OnClientClosed(kConnection);
  return 0;
}
