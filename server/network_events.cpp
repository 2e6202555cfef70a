#include "server/network_events.h"

#include <utility>

#include "server/client_packets.h"

namespace kestrune {

NetworkEvents::NetworkEvents(UdpServer& link, CurrentPlane& plane, IJoystick& joystick, IFanOutEffects* effects,
                             std::function<void()> onClientData)
    : scriptLink_(link),
      registry_(link, plane, joystick),
      fanOut_(plane, registry_.Clients(), scriptLink_, effects),
      onClientData_(std::move(onClientData)) {}

int NetworkEvents::OnClientAccepted(SocketHandle client) {
  // A client accepted while the handlers are off still gets its socket options, and stays without a record.
  ClientRegistry::ConfigureSocket(client);
  return HandlersEnabled() ? registry_.OnClientAccepted(client) : 0;
}

int NetworkEvents::OnClientData(SocketHandle client, const uint8_t* data, int length) {
  if (!HandlersEnabled()) return 0;
  if (onClientData_) onClientData_();
  return registry_.OnClientData(client, data, length);
}

int NetworkEvents::OnClientClosed(SocketHandle client) {
  registry_.OnClientClosed(client);
  return 0;
}

void NetworkEvents::SendClosingPackets() {
  // The closing packet goes behind whatever still waits for each client, and nothing is queued after it.
  const auto packet = MakeClosingPacket();
  auto clients = registry_.Clients().Lock();
  for (ClientRecord& client : clients) client.SendLast(packet);
}

bool NetworkEvents::AllClientsIdle() {
  auto clients = registry_.Clients().Lock();
  return clients.AllIdle();
}

}  // namespace kestrune
