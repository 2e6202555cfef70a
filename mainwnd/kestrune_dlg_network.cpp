#include "mainwnd/kestrune_dlg_network.h"

#include <utility>

namespace kestrune {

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
                    adapter.address.address, adapter.socket != kInvalidSocket});
  }
  return rows;
}

}  // namespace kestrune
