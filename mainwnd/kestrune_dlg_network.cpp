#include "mainwnd/kestrune_dlg_network.h"

#include <utility>

#include "net/client_packets.h"

namespace kestrune {

WindowServerCore::WindowServerCore(UdpServer& link, CurrentPlane& plane, IJoystick& joystick,
                                   IFanOutEffects* effects)
    : scriptLink_(link), registry_(link, plane, joystick), fanOut_(plane, registry_.Clients(), scriptLink_, effects) {}

void WindowServerCore::SendClosingPackets() {
  // Every socket is still open here: the client server stops only after this. A client that does not read
  // holds the walk up for at most one send time-out and is then closed.
  const auto packet = MakeClosingPacket();
  auto clients = registry_.Clients().Lock();
  for (ClientRecord& client : clients) client.Send(packet);
}

TcpClientServer::TcpClientServer(INetworkHandler& owner, WaitPump pump) : server_(owner) {
  server_.SetWaitPump(std::move(pump));
}

BroadcastDiscovery::BroadcastDiscovery(std::unique_ptr<IAdapterSource> adapters, uint32_t destination)
    : broadcast_(std::move(adapters)) {
  broadcast_.SetDestination(destination);
}

std::vector<AdapterRow> BroadcastDiscovery::Adapters() const {
  std::vector<AdapterRow> rows;
  for (const AdapterRecord& adapter : broadcast_.GetAdapters()) {
    rows.push_back({adapter.connectionName.empty() ? adapter.description : adapter.connectionName,
                    adapter.address.address});
  }
  return rows;
}

}  // namespace kestrune
