#pragma once
// The main window's network parts over the server's core pieces: the client server behind IClientServer and the
// discovery broadcaster behind IDiscovery. The window owns the simulator link (UdpServer) and is every server's
// network handler; it routes the events to its NetworkEvents.
#include <cstdint>
#include <memory>
#include <vector>

#include "mainwnd/window_services.h"
#include "net/tcp_server.h"
#include "net/udp_client_broadcast.h"

namespace kestrune {

class TcpClientServer final : public IClientServer {
 public:
  // The owner receives every client event; it must outlive the server.
  TcpClientServer(INetworkHandler& owner, WaitPump pump);

  bool IsRunning() const override { return server_.GetState() == SocketState::Running; }
  bool StartOnFreePort() override { return server_.StartOnFreePort(); }
  uint16_t GetPort() const override { return server_.GetPort(); }
  void Close(int secondsToWait) override { server_.Close(secondsToWait); }

 private:
  TcpServer server_;
};

class BroadcastDiscovery final : public IDiscovery {
 public:
  // A destination other than the limited broadcast address keeps the discovery packets on this machine.
  BroadcastDiscovery(std::unique_ptr<IAdapterSource> adapters, uint32_t destination);

  bool Init(uint16_t basePort) override { return broadcast_.Init(basePort); }
  std::vector<AdapterRow> Adapters() const override;
  int AdapterCount() const override { return static_cast<int>(broadcast_.GetAdapters().size()); }
  void Broadcast(uint16_t tcpPort) override { broadcast_.Send(BuildDiscoveryPacket(tcpPort)); }
  void Close() override { broadcast_.Close(0); }

 private:
  UdpClientBroadcast broadcast_;
};

}  // namespace kestrune
