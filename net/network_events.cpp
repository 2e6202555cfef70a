#include "net/network_events.h"

#include "net/client_packets.h"

namespace kestrune {

NetworkEvents::NetworkEvents(UdpServer& link, CurrentPlane& plane, IJoystick& joystick, IFanOutEffects* effects)
    : scriptLink_(link), registry_(link, plane, joystick), fanOut_(plane, registry_.Clients(), scriptLink_, effects) {}

void NetworkEvents::SendClosingPackets() {
  // A client that does not read holds the walk up for at most one send time-out and is then closed.
  const auto packet = MakeClosingPacket();
  auto clients = registry_.Clients().Lock();
  for (ClientRecord& client : clients) client.Send(packet);
}

void NetworkEvents::SetHandlersEnabled(bool enabled) {
  fanOut_.SetHandlersEnabled(enabled);
  registry_.SetHandlersEnabled(enabled);
}

}  // namespace kestrune
