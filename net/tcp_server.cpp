#include "net/tcp_server.h"

namespace kestrune {

TcpServer::TcpServer(INetworkHandler& owner) : owner_(owner) {}

// The connection threads call into the owner through this object; they are stopped while it is still whole.
TcpServer::~TcpServer() { Close(kDestructorCloseWaitSeconds); }

bool TcpServer::StartOnFreePort() {
  for (uint32_t port = kFirstServerPort; port <= kLastServerPort; ++port) {
    port_.store(static_cast<uint16_t>(port));
    if (Start(static_cast<uint16_t>(port))) return true;
  }
  port_.store(kLastServerPort + 1);
  return false;
}

bool TcpServer::Start(uint16_t port, uint32_t bindAddress) {
  if (!StartTcpServer(port, bindAddress)) return false;
  port_.store(GetBoundPort().value_or(port));
  return true;
}

bool TcpServer::OnAccept(SocketHandle client, void**) {
  owner_.OnClientAccepted(client);
  return true;
}

bool TcpServer::OnReceive(SocketHandle socket, void**, uint8_t* data, int count, const Ipv4Endpoint*) {
  return owner_.OnClientData(socket, data, count) != 0;
}

void TcpServer::OnDisconnect(SocketHandle client, void**) { owner_.OnClientClosed(client); }

}  // namespace kestrune
