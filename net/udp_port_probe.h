#pragma once
// Whether some local UDP socket holds a port: how the simulator link tells a paused simulator (its script's
// socket still open) from one that has gone.
#include <cstdint>
#include <memory>

namespace kestrune {

class IUdpPortProbe {
 public:
  virtual ~IUdpPortProbe() = default;
  // True when a local UDP socket is bound to the port (host byte order), on any local address.
  virtual bool IsUdpPortOpen(uint16_t port) = 0;
};

// Portable probe: tries to bind a UDP socket to the port on every local address; "address in use" means held.
// It holds the port for the moment of the test.
class BindUdpPortProbe final : public IUdpPortProbe {
 public:
  bool IsUdpPortOpen(uint16_t port) override;
};

// The system's probe: the IPv4 UDP table (GetExtendedUdpTable) in the win build, BindUdpPortProbe natively.
std::unique_ptr<IUdpPortProbe> MakeSystemUdpPortProbe();

}  // namespace kestrune
