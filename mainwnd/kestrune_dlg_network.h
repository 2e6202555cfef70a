#pragma once
// The main window's network parts over the server's core pieces: the client registry and the display fan-out
// behind IServerCore, the client server behind IClientServer and the discovery broadcaster behind IDiscovery.
// The window owns the simulator link (UdpServer) and is every part's network handler; these parts only route.
#include <cstdint>
#include <memory>
#include <vector>

#include "mainwnd/window_services.h"
#include "net/client_registry.h"
#include "net/current_plane.h"
#include "net/display_fanout.h"
#include "net/tcp_server.h"
#include "net/udp_client_broadcast.h"
#include "net/udp_server.h"
#include "vjoy/joystick.h"

namespace kestrune {

class WindowServerCore final : public IServerCore {
 public:
  // Everything given must outlive the core; the link is used only to send lines to the export script.
  WindowServerCore(UdpServer& link, CurrentPlane& plane, IJoystick& joystick, IFanOutEffects* effects = nullptr);

  int OnDcsData(SocketHandle socket, const PacketHeader& header, uint8_t* data, int length,
                const Ipv4Endpoint& sender) override {
    return fanOut_.OnDcsData(socket, header, data, length, sender);
  }
  int OnDcsConnected(SocketHandle clients) override { return fanOut_.OnDcsConnected(clients); }
  int OnDcsPaused(SocketHandle clients) override { return fanOut_.OnDcsPaused(clients); }
  int OnDcsResumed(SocketHandle clients) override { return fanOut_.OnDcsResumed(clients); }
  int OnDcsDisconnected(SocketHandle clients) override { return fanOut_.OnDcsDisconnected(clients); }
  int OnPlaneChanged(int plane) override { return fanOut_.OnPlaneChanged(plane); }
  int OnClientAccepted(SocketHandle client) override { return registry_.OnClientAccepted(client); }
  int OnClientData(SocketHandle client, const uint8_t* data, int length) override {
    return registry_.OnClientData(client, data, length);
  }
  int OnClientClosed(SocketHandle client) override { return registry_.OnClientClosed(client); }

  void RefreshClientList() override { registry_.RefreshClientList(); }
  void SendClosingPackets() override;

 private:
  UdpScriptLink scriptLink_;
  ClientRegistry registry_;
  DisplayFanOut fanOut_;
};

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
