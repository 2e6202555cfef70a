#pragma once
// ServerCore: the server without its window. It owns the simulator link (UdpServer), the client server
// (TcpServer), the network events (client registry and display fan-out) and the discovery broadcaster. The headless host, the end-to-end tests and the benchmarks run it; the main
// window has the same parts and drives the same timers.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "net/current_plane.h"
#include "net/network_events.h"
#include "net/tcp_server.h"
#include "net/udp_client_broadcast.h"
#include "net/udp_server.h"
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
  // The periodic work: link evaluation every second, discovery and client-list refresh every 1.5 s.
  bool runTimers = true;
  // Effects on a window; none by default.
  IFanOutEffects* effects = nullptr;
};

class ServerCore final {
 public:
  explicit ServerCore(ServerCoreOptions options);
  ~ServerCore();
  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  // Opens both servers and the broadcaster and starts the timers. False when either server could not start.
  bool Start();
  // Disables the handlers, stops the timers, closes the UDP and then the TCP server. Safe to call twice.
  void Stop();

  uint16_t UdpPort() const;
  uint16_t TcpPort() const;

  // Builds and sends the discovery packet; nothing once the handlers are disabled or before the link is open.
  void BroadcastPresence();
  // One second's link evaluation (a window of two seconds), as the window's timer runs it.
  void EvaluateLink() { udp_.UpdateLinkState(kLinkWindowSeconds); }

  CurrentPlane& Plane() { return plane_; }
  DisplayFanOut& FanOut() { return events_.FanOut(); }
  ClientRegistry& Registry() { return events_.Registry(); }
  UdpServer& Udp() { return udp_; }
  UdpClientBroadcast* Discovery() { return discovery_.get(); }

  static constexpr int kLinkWindowSeconds = 2;

 private:
  // The virtual joystick of a machine without the driver: never ready.
  class NoJoystick final : public IJoystick {
   public:
    bool IsReady() const override { return false; }
    void Apply(std::span<const uint8_t>) override {}
  };

  void TimerLoop();

  ServerCoreOptions options_;
  CurrentPlane plane_;
  NoJoystick joystick_;
  UdpServer udp_;  // reports to events_, which is built next and before either server starts
  NetworkEvents events_;
  TcpServer tcp_;
  std::unique_ptr<UdpClientBroadcast> discovery_;
  std::atomic<bool> udpStarted_{false};

  std::mutex timerLock_;
  std::condition_variable timerWake_;
  bool stopTimers_ = false;
  std::thread timers_;
};

}  // namespace kestrune
