#pragma once
// ServerCore: the one assembly of the server. It owns the simulator link (UdpServer), the client server
// (TcpServer), the network events (client registry and display fan-out) and the discovery broadcaster, and it
// knows the one order of start and of shutdown. The main window runs it step by step from its start-up
// checklist and drives its periodic work from its own timers; kestrune-host, the end-to-end tests and the
// benchmarks start it whole and let its own timer thread do that work.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "net/base_socket.h"
#include "net/current_plane.h"
#include "net/tcp_server.h"
#include "net/udp_client_broadcast.h"
#include "net/udp_server.h"
#include "server/network_events.h"
#include "vjoy/joystick.h"

namespace kestrune {

struct ServerCoreOptions {
  // 0 takes the first free port of 9100 to 9110; any other port is used as it is.
  uint16_t udpPort = 0;
  uint16_t tcpPort = 0;
  // The client server listens on every local address in the program; tests and tools keep it on loopback.
  uint32_t tcpBindAddress = kAnyAddress;
  // The discovery broadcaster's adapters and destination. Null adapters: no discovery at all.
  std::unique_ptr<IAdapterSource> discoveryAdapters;
  uint32_t discoveryDestination = kLimitedBroadcastAddress;
  uint16_t discoveryBasePort = kDiscoveryBasePort;
  // Start() starts a thread for the periodic work: link evaluation every second, discovery and client-list
  // refresh every 1.5 s. The window runs that work from its own timers instead.
  bool runTimers = true;
  // What the window adds; all optional. The effects and the joystick must outlive the core.
  IFanOutEffects* effects = nullptr;
  IJoystick* joystick = nullptr;            // none: a joystick that is never ready
  std::function<void()> onClientData;       // every read of a client while the handlers are on
  WaitPump waitPump;                        // keeps a waiting user-interface thread dispatching
};

class ServerCore final {
 public:
  explicit ServerCore(ServerCoreOptions options);
  ~ServerCore();
  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  // The start, whole: the link, the client server, the broadcaster and (with runTimers) the timer thread.
  // False when either server could not start.
  bool Start();
  // The start, step by step, as the window's checklist runs it. The link is open before the export scripts are
  // installed, since they name its port.
  bool StartLink();
  bool StartClientServer();
  bool InitDiscovery();
  bool IsLinkRunning() const { return udp_.GetState() == SocketState::Running; }
  bool IsClientServerRunning() const { return tcp_.GetState() == SocketState::Running; }

  // The one shutdown order: the handlers off, the timers stopped, the link closed; then every client is handed
  // the closing packet as its last packet while its socket is still open, the clients' writers finish what waits
  // (a stalled client is closed within its send time-out), a pause lets them read it, the client server stops
  // (each client socket is closed once, by its own connection thread, and its record goes with it) and the
  // broadcaster's sockets close. Safe to call twice.
  void Stop();
  // The first step of Stop alone, for an owner that has more to stop before the servers close: from here on every
  // handler but OnPlaneChanged, the broadcast, the link evaluation and the client-list refresh do nothing.
  void DisableHandlers() { events_.SetHandlersEnabled(false); }

  // The link's port: what the export script's port line must name.
  uint16_t UdpPort() const;
  // The client server's port: what the discovery packet announces.
  uint16_t TcpPort() const;

  // Builds and sends the discovery packet; nothing (false) once the handlers are off or before the link is open.
  bool BroadcastPresence();
  // The 1.5-second client-list refresh.
  int RefreshClientList() { return events_.RefreshClientList(); }
  // One second's link evaluation (a window of two seconds); nothing once the handlers are off.
  void EvaluateLink();
  bool HandlersEnabled() const { return events_.HandlersEnabled(); }

  CurrentPlane& Plane() { return plane_; }
  DisplayFanOut& FanOut() { return events_.FanOut(); }
  ClientRegistry& Registry() { return events_.Registry(); }
  UdpServer& Udp() { return udp_; }
  // The broadcaster, or null when the core has none.
  const UdpClientBroadcast* Discovery() const { return discovery_.get(); }

  static constexpr int kLinkWindowSeconds = 2;
  static constexpr int kClosingPauseMs = 100;
  static constexpr int kIdlePollMs = 5;

 private:
  // The virtual joystick of a machine without the driver: never ready.
  class NoJoystick final : public IJoystick {
   public:
    bool IsReady() const override { return false; }
    void Apply(std::span<const uint8_t>) override {}
  };

  void Pause(int milliseconds);
  void WaitForClientsIdle();
  void StartTimers();
  void StopTimers();
  void TimerLoop();

  ServerCoreOptions options_;
  CurrentPlane plane_;
  NoJoystick noJoystick_;
  UdpServer udp_;  // reports to events_, which is built next and before either server starts
  NetworkEvents events_;
  TcpServer tcp_;
  std::unique_ptr<UdpClientBroadcast> discovery_;
  bool stopped_ = false;

  std::mutex timerLock_;
  std::condition_variable timerWake_;
  bool stopTimers_ = false;
  std::thread timers_;
};

}  // namespace kestrune
