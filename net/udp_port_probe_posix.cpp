// The native build has no UDP table to ask; the portable bind probe stands in for it.
#include "net/udp_port_probe.h"

namespace kestrune {

std::unique_ptr<IUdpPortProbe> MakeSystemUdpPortProbe() { return std::make_unique<BindUdpPortProbe>(); }

}  // namespace kestrune
