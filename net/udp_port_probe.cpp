#include "net/udp_port_probe.h"

#include "net/socket_api.h"

namespace kestrune {

bool BindUdpPortProbe::IsUdpPortOpen(uint16_t port) {
  if (port == 0) return false;
  SocketHandle socket = CreateUdpSocket();
  if (socket == kInvalidSocket) return false;
  const int error = BindSocket(socket, {kAnyAddress, port});
  CloseSocketPlain(socket);
  return error != 0 && IsAddressInUseError(error);
}

}  // namespace kestrune
