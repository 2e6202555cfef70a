#pragma once
// NetworkEvents: where every network event of the server goes. The simulator's events go to the display fan-out,
// the clients' events to the client registry; the script link routes lines back to the export script. The
// headless ServerCore and the main window both own one and hand it to their servers as the network handler.
#include "net/client_registry.h"
#include "net/current_plane.h"
#include "net/display_fanout.h"
#include "net/network_handler.h"
#include "net/udp_server.h"
#include "vjoy/joystick.h"

namespace kestrune {

class NetworkEvents final : public INetworkHandler {
 public:
  // Everything given must outlive this object; the link is used only to send lines to the export script.
  NetworkEvents(UdpServer& link, CurrentPlane& plane, IJoystick& joystick, IFanOutEffects* effects = nullptr);
  NetworkEvents(const NetworkEvents&) = delete;
  NetworkEvents& operator=(const NetworkEvents&) = delete;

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

  // The client-list refresh of the 1.5-second timer: greys idle rows, drops rows of connections that have gone.
  int RefreshClientList() { return registry_.RefreshClientList(); }
  // Sends every connected client the 28-byte closing packet while its socket is still open. Runs at shutdown,
  // before the client server stops.
  void SendClosingPackets();
  // Turns the fan-out's and the registry's handlers on or off; off at shutdown.
  void SetHandlersEnabled(bool enabled);
  bool HandlersEnabled() const { return fanOut_.HandlersEnabled(); }

  DisplayFanOut& FanOut() { return fanOut_; }
  ClientRegistry& Registry() { return registry_; }

 private:
  UdpScriptLink scriptLink_;
  ClientRegistry registry_;
  DisplayFanOut fanOut_;
};

}  // namespace kestrune
