#pragma once
// UdpServer: the server's end of the simulator link.
//
// It receives the export script's "dcsworld" lines on the loopback address, turns the script's pings into the
// link's connection events, hands every other line to the owner's data handler, and is the one path of every
// line to the script (SendTo, to the address of the pings). UpdateLinkState, called once a second, turns the age
// of the last ping and the presence of the script's UDP port into the LinkState and reports its changes.
//
// Data lines are taken only from the current peer, the address of the pings. When the link is found gone, the
// peer is forgotten, so the script's next ping connects it again.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "net/base_socket.h"
#include "net/current_plane.h"
#include "net/monotonic_clock.h"
#include "net/network_handler.h"
#include "net/udp_port_probe.h"

namespace kestrune {

enum class LinkState : int64_t {
  Gone = 0,          // no recent ping and the script's UDP port is closed
  Sending = 1,       // a ping arrived within the window
  Silent = 2,        // no recent ping, but the script's port is still open (the simulation is paused)
  NotEvaluated = 255,
};

inline constexpr uint16_t kFirstServerPort = 9100;
inline constexpr uint16_t kLastServerPort = 9110;

class UdpServer : public IBaseSocket {
 public:
  // The owner, the shared current plane and the clock must outlive the server. Without a probe the system's
  // UDP port probe is used.
  UdpServer(INetworkHandler& owner, const CurrentPlane& currentPlane,
            const IMonotonicClock& clock = SystemMonotonicClock(), std::unique_ptr<IUdpPortProbe> probe = nullptr);
  ~UdpServer() override;

  // Binds and starts on the first free port of 9100 to 9110 at 127.0.0.1. When every port is taken it returns
  // false and the port reads 9111.
  bool StartOnFreePort();
  // StartUdpServer on that port at the loopback address. (GetPort is set by StartOnFreePort only.)
  bool Start(uint16_t port);

  // Sends one line (one datagram, no terminator) to the script's peer address. True when every byte was sent;
  // false before the first ping and after the link was found gone.
  virtual bool SendTo(const uint8_t* data, int length);
  bool SendTo(std::string_view line) {
    return SendTo(reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()));
  }

  uint16_t GetPort() const { return port_.load(); }
  bool IsStarted() const { return started_.load(); }
  LinkState GetLinkState() const { return static_cast<LinkState>(linkState_.load()); }
  void SetLinkState(LinkState state) { linkState_.exchange(static_cast<int64_t>(state)); }
  // The address of the script's pings, when there is one.
  std::optional<Ipv4Endpoint> GetPeer() const;

  // Last ping time := now.
  void RecordPingTime();
  // Whether a local UDP socket holds the peer's port.
  bool IsPeerPortOpen();
  // Evaluates the link state with a window of that many seconds and reports a change to the owner:
  //   sending -> silent: OnDcsPaused      sending -> gone: OnDcsDisconnected
  //   silent -> sending: OnDcsResumed     silent  -> gone: OnDcsDisconnected
  //   from gone or not evaluated: nothing (a connection is reported by the ping itself).
  void UpdateLinkState(int windowSeconds);

 protected:
  bool OnReceive(SocketHandle socket, void** userData, uint8_t* data, int count,
                 const Ipv4Endpoint* sender) override;

 private:
  INetworkHandler& owner_;
  const CurrentPlane& currentPlane_;
  const IMonotonicClock& clock_;
  std::unique_ptr<IUdpPortProbe> probe_;

  mutable std::mutex peerLock_;                // guards peer_ and lastPingMs_
  std::optional<Ipv4Endpoint> peer_;
  std::optional<int64_t> lastPingMs_;

  std::atomic<uint16_t> port_{kFirstServerPort};
  std::atomic<bool> started_{false};
  std::atomic<int64_t> linkState_{static_cast<int64_t>(LinkState::NotEvaluated)};
};

}  // namespace kestrune
