#pragma once
// TcpServer: the listener to which the mobile client apps connect.
//
// It binds the first free port of 9100 to 9110 on every local address and passes each client's arrival, bytes
// and departure to its owner's client handlers. It reads nothing of the client protocol itself; the port it bound
// is what the discovery broadcast announces.
#include <atomic>
#include <cstdint>

#include "net/base_socket.h"
#include "net/network_handler.h"
#include "net/udp_server.h"

namespace kestrune {

class TcpServer : public IBaseSocket {
 public:
  // The owner must outlive the server.
  explicit TcpServer(INetworkHandler& owner);
  ~TcpServer() override;

  // Binds and starts on the first free port of 9100 to 9110 on every local address. When every port is taken it
  // returns false and the port reads 9111.
  bool StartOnFreePort();
  // StartTcpServer on that port; after a success the port member is the bound port (the system's choice for port
  // 0, which tests use with the loopback address).
  bool Start(uint16_t port, uint32_t bindAddress = kAnyAddress);

  // The port tried last: the bound port after a successful start.
  uint16_t GetPort() const { return port_.load(); }

 protected:
  bool OnAccept(SocketHandle client, void** userData) override;
  bool OnReceive(SocketHandle socket, void** userData, uint8_t* data, int count,
                 const Ipv4Endpoint* sender) override;
  void OnDisconnect(SocketHandle client, void** userData) override;

 private:
  INetworkHandler& owner_;
  std::atomic<uint16_t> port_{kFirstServerPort};
};

}  // namespace kestrune
