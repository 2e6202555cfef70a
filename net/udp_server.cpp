#include "net/udp_server.h"

#include <span>

#include "net/script_line.h"

namespace kestrune {

UdpServer::UdpServer(INetworkHandler& owner, const CurrentPlane& currentPlane, const IMonotonicClock& clock,
                     std::unique_ptr<IUdpPortProbe> probe)
    : owner_(owner),
      currentPlane_(currentPlane),
      clock_(clock),
      probe_(probe ? std::move(probe) : MakeSystemUdpPortProbe()) {}

// The datagram thread calls into this object; it is stopped here, while the object is still whole.
UdpServer::~UdpServer() { Close(kDestructorCloseWaitSeconds); }

bool UdpServer::StartOnFreePort() {
  uint16_t port = kFirstServerPort;
  port_.store(port);
  while (port <= kLastServerPort) {
    if (Start(port)) {
      started_.store(true);
      break;
    }
    port_.store(++port);
  }
  return started_.load();
}

bool UdpServer::Start(uint16_t port) { return StartUdpServer(port, kLoopbackAddress); }

bool UdpServer::SendTo(const uint8_t* data, int length) {
  const std::optional<Ipv4Endpoint> peer = GetPeer();
  if (!peer || length < 0) return false;
  return WithSocket([&](SocketHandle socket) {
    if (socket == kInvalidSocket) return false;
    return SendDatagram(socket, data, length, *peer) == length;
  });
}

std::optional<Ipv4Endpoint> UdpServer::GetPeer() const {
  std::lock_guard<std::mutex> guard(peerLock_);
  return peer_;
}

void UdpServer::RecordPingTime() {
  const int64_t now = clock_.NowMs();
  std::lock_guard<std::mutex> guard(peerLock_);
  lastPingMs_ = now;
}

bool UdpServer::IsPeerPortOpen() {
  const std::optional<Ipv4Endpoint> peer = GetPeer();
  if (!peer || peer->port == 0) return false;
  return probe_->IsUdpPortOpen(peer->port);
}

void UdpServer::UpdateLinkState(int windowSeconds) {
  const int64_t now = clock_.NowMs();
  const int64_t windowMs = static_cast<int64_t>(windowSeconds) * 1000;
  const auto pingIsRecent = [&] { return lastPingMs_ && now - *lastPingMs_ < windowMs; };

  bool recent;
  {
    std::lock_guard<std::mutex> guard(peerLock_);
    recent = pingIsRecent();
  }
  LinkState next = LinkState::Sending;
  if (!recent) next = IsPeerPortOpen() ? LinkState::Silent : LinkState::Gone;

  if (next == LinkState::Gone) {
    // Forget the peer so the script's next ping reports a connection again. A ping that arrived while the port
    // was probed is newer than `now` and keeps its peer.
    std::lock_guard<std::mutex> guard(peerLock_);
    if (!pingIsRecent()) peer_.reset();
  }

  const LinkState stored = GetLinkState();
  if (next == stored) return;
  if (stored == LinkState::Sending && next == LinkState::Silent) {
    owner_.OnDcsPaused(kAllClients);
  } else if (stored == LinkState::Silent && next == LinkState::Sending) {
    owner_.OnDcsResumed(kAllClients);
  } else if ((stored == LinkState::Sending || stored == LinkState::Silent) && next == LinkState::Gone) {
    owner_.OnDcsDisconnected(kAllClients);
  }
  SetLinkState(next);
}

bool UdpServer::OnReceive(SocketHandle socket, void**, uint8_t* data, int count, const Ipv4Endpoint* sender) {
  if (sender == nullptr || count < 0) return true;
  const std::span<const uint8_t> bytes(data, static_cast<size_t>(count));
  const ScriptLine line = DecodeScriptLine(bytes);

  if (line.kind == ScriptLineKind::Ping) {
    bool newPeer;
    {
      // The peer and its ping time change together, so the link evaluation never sees a new peer with an old
      // time (and forgets it again) while the connection handler runs.
      const int64_t now = clock_.NowMs();
      std::lock_guard<std::mutex> guard(peerLock_);
      newPeer = peer_ != *sender;
      peer_ = *sender;
      lastPingMs_ = now;
    }
    if (newPeer) owner_.OnDcsConnected(kAllClients);
    if (line.hasPlane && line.plane != 0 && line.plane != currentPlane_.Get()) owner_.OnPlaneChanged(line.plane);
    RecordPingTime();
    return true;
  }

  if (line.kind != ScriptLineKind::Data) return true;
  if (GetPeer() != *sender) return true;  // only the script that pings may send data
  return owner_.OnDcsData(socket, line.header, data + line.dataOffset, static_cast<int>(line.header.dataLength),
                          *sender) != 0;
}

}  // namespace kestrune
