#pragma once
// NetworkEvents: where every network event of the server goes. The simulator's events go to the display fan-out,
// the clients' events to the client registry; the script link routes lines back to the export script. ServerCore
// owns one and hands it to its servers as their network handler.
//
// One switch gates every handler: once the handlers are off (shutdown), all of them but OnPlaneChanged do
// nothing and report 0. OnClientClosed still removes the client's record and row, so no record outlives its
// socket, and the closing packets never reach a closed handle or one the system has since given to another
// connection.
#include <atomic>
#include <functional>

#include "net/current_plane.h"
#include "net/network_handler.h"
#include "net/script_link.h"
#include "net/udp_server.h"
#include "server/client_registry.h"
#include "server/display_fanout.h"
#include "vjoy/joystick.h"

namespace kestrune {

class NetworkEvents final : public INetworkHandler {
 public:
  // Everything given must outlive this object; the link is used only to send lines to the export script.
  // onClientData runs on a client's connection thread for every read while the handlers are on (the window's
  // incoming blink).
  NetworkEvents(UdpServer& link, CurrentPlane& plane, IJoystick& joystick, IFanOutEffects* effects = nullptr,
                std::function<void()> onClientData = {});
  NetworkEvents(const NetworkEvents&) = delete;
  NetworkEvents& operator=(const NetworkEvents&) = delete;

  int OnDcsData(SocketHandle socket, const PacketHeader& header, uint8_t* data, int length,
                const Ipv4Endpoint& sender) override {
    return HandlersEnabled() ? fanOut_.OnDcsData(socket, header, data, length, sender) : 0;
  }
  int OnDcsConnected(SocketHandle clients) override { return HandlersEnabled() ? fanOut_.OnDcsConnected(clients) : 0; }
  int OnDcsPaused(SocketHandle clients) override { return HandlersEnabled() ? fanOut_.OnDcsPaused(clients) : 0; }
  int OnDcsResumed(SocketHandle clients) override { return HandlersEnabled() ? fanOut_.OnDcsResumed(clients) : 0; }
  int OnDcsDisconnected(SocketHandle clients) override {
    return HandlersEnabled() ? fanOut_.OnDcsDisconnected(clients) : 0;
  }
  int OnPlaneChanged(int plane) override { return fanOut_.OnPlaneChanged(plane); }
  int OnClientAccepted(SocketHandle client) override;
  int OnClientData(SocketHandle client, const uint8_t* data, int length) override;
  int OnClientClosed(SocketHandle client) override;

  // The client-list refresh of the 1.5-second timer: greys idle rows, drops rows of connections that have gone.
  int RefreshClientList() { return HandlersEnabled() ? registry_.RefreshClientList() : 0; }
  // Hands every connected client the 28-byte closing packet as its last packet, while its socket is still open.
  // Runs at shutdown, before the client server stops.
  void SendClosingPackets();
  // True when no client has packets waiting: everything handed over has gone to the system, or the client has
  // been closed.
  bool AllClientsIdle();
  // The one switch of every handler; off at shutdown.
  void SetHandlersEnabled(bool enabled) { enabled_.store(enabled); }
  bool HandlersEnabled() const { return enabled_.load(); }

  DisplayFanOut& FanOut() { return fanOut_; }
  ClientRegistry& Registry() { return registry_; }

 private:
  UdpScriptLink scriptLink_;
  ClientRegistry registry_;
  DisplayFanOut fanOut_;
  std::function<void()> onClientData_;
  std::atomic<bool> enabled_{true};
};

}  // namespace kestrune
