#pragma once
// The operations through which the socket servers report network events to their owner (the main window, or a
// headless host in tests and tools). Declared here so the servers never depend on a window class.
//
// Slots, in order, and who calls them:
//   OnDcsData, OnDcsConnected, OnPlaneChanged   UdpServer, on its datagram thread
//   OnDcsPaused, OnDcsResumed, OnDcsDisconnected UdpServer::UpdateLinkState, on the caller's thread
//   OnClientAccepted                            TcpServer, on its accept thread
//   OnClientData, OnClientClosed                TcpServer, on the client's connection thread
// OnPlaneChanged is also called by whatever else changes the plane (the Falcon BMS reader).
#include <cstdint>

#include "net/packet_header.h"
#include "net/socket_api.h"

namespace kestrune {

// The client-socket argument that means "every client".
inline constexpr SocketHandle kAllClients = kInvalidSocket;

class INetworkHandler {
 public:
  virtual ~INetworkHandler() = default;

  // One script line other than a ping. `data` holds `length` bytes (the line's length field, checked against the
  // datagram) followed by at least one writable byte; the handler may change the data and write a zero after it.
  // 0 ends the datagram thread (the owner returns 0 only once it is shutting down).
  virtual int OnDcsData(SocketHandle socket, const PacketHeader& header, uint8_t* data, int length,
                        const Ipv4Endpoint& sender) = 0;
  // A ping came from a new sender: the script (re)connected. `clients` is kAllClients.
  virtual int OnDcsConnected(SocketHandle clients) = 0;
  // Link-state changes found by UdpServer::UpdateLinkState. `clients` is kAllClients.
  virtual int OnDcsPaused(SocketHandle clients) = 0;
  virtual int OnDcsResumed(SocketHandle clients) = 0;
  virtual int OnDcsDisconnected(SocketHandle clients) = 0;
  // A ping or an export named a plane other than the current one.
  virtual int OnPlaneChanged(int plane) = 0;
  // A mobile client connected; the result is not used.
  virtual int OnClientAccepted(SocketHandle client) = 0;
  // Bytes of one read from a client; 0 closes that client.
  virtual int OnClientData(SocketHandle client, const uint8_t* data, int length) = 0;
  // A client connection ended; called once per connection, before its socket is closed.
  virtual int OnClientClosed(SocketHandle client) = 0;
};

}  // namespace kestrune
