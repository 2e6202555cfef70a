#pragma once
// ClientRegistry: the server's three client handlers, over the client registry and the remote-client rows.
//
// TcpServer reports a client's arrival, bytes and departure to its owner (the main window, or a headless host),
// which forwards them here. Each client's bytes are reassembled into packets per connection, so a packet split
// across reads is handled once, whole. Each packet is one of:
//   - a registration (Register): sets the client's plane and devices, then, when a plane is current, tells the
//     client the script is connected;
//   - a virtual-joystick control (Joystick, 12 data bytes) while the joystick is ready: applied, not relayed;
//   - anything else for the current plane: relayed to the export script as one "dcsworld" line (PacketToDcsText
//     through UdpServer::SendTo); packets for another plane are dropped.
// A packet with a bad tag or major version, a source other than a client, or a data length above
// kMaxClientDataLength closes that client; packets before it in the same read have been handled.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "server/client_list.h"
#include "server/client_rows.h"
#include "net/current_plane.h"
#include "net/monotonic_clock.h"
#include "net/socket_api.h"
#include "net/udp_server.h"
#include "vjoy/joystick.h"

namespace kestrune {

// The largest data length a client packet may announce. Clients send registrations (a device list of under 512
// bytes), cockpit inputs, queries and joystick controls, all far below it; a larger length can only be a broken
// or hostile client, which is closed rather than buffered for.
inline constexpr uint32_t kMaxClientDataLength = 64 * 1024;

class ClientRegistry {
 public:
  // Everything given must outlive the registry. The script link is used only for UdpServer::SendTo.
  ClientRegistry(UdpServer& scriptLink, const CurrentPlane& currentPlane, IJoystick& joystick,
                 const IMonotonicClock& clock = SystemMonotonicClock());

  // The handlers, with TcpServer's meaning of their results: OnClientData's 0 closes the client.
  int OnClientAccepted(SocketHandle client);
  int OnClientData(SocketHandle client, const uint8_t* data, int length);
  int OnClientClosed(SocketHandle client);
  // The list refresh of the window's timer: greys idle rows, drops rows of connections that have gone.
  int RefreshClientList();

  // The options of every client socket: no send delay, and a send time-out so one stalled client cannot hold up
  // the others for long.
  static void ConfigureSocket(SocketHandle client);

  // The registry, for the fan-out, the capture stream and shutdown; take its lock to read it.
  ClientList& Clients() { return clients_; }
  const ClientRows& Rows() const { return rows_; }

 private:
  // Handles the whole packets at the start of `bytes`; `consumed` is how many bytes they took. False closes
  // the client.
  bool WalkPackets(SocketHandle client, std::span<const uint8_t> bytes, size_t& consumed);
  void HandlePacket(SocketHandle client, const PacketHeader& header, std::span<const uint8_t> data);
  void HandleRegistration(SocketHandle client, const PacketHeader& header, std::span<const uint8_t> data);
  ClientRecord& RecordOf(SocketHandle client);

  UdpServer& scriptLink_;
  const CurrentPlane& currentPlane_;
  IJoystick& joystick_;
  ClientList clients_;
  ClientRows rows_;
};

}  // namespace kestrune
