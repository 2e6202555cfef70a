// The socket layer over POSIX sockets (the native build).
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "net/socket_api.h"

namespace kestrune {
namespace {

int Fd(SocketHandle socket) { return static_cast<int>(socket); }

SocketHandle Handle(int fd) { return fd < 0 ? kInvalidSocket : static_cast<SocketHandle>(fd); }

sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address);
  return address;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
  return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

bool SetIntOption(SocketHandle socket, int level, int name, int value) {
  return setsockopt(Fd(socket), level, name, &value, sizeof value) == 0;
}

// poll instead of select: select cannot watch descriptors of 1024 and above.
WaitResult WaitFor(SocketHandle socket, short events, int timeoutMs) {
  pollfd entry{Fd(socket), events, 0};
  int result;
  do {
    result = poll(&entry, 1, timeoutMs);
  } while (result < 0 && errno == EINTR);
  if (result < 0) return WaitResult::Failed;
  if (result == 0) return WaitResult::TimedOut;
  if ((entry.revents & POLLNVAL) != 0) {
    errno = EBADF;
    return WaitResult::Failed;
  }
  return WaitResult::Ready;
}

}  // namespace

bool InitWinsock() { return true; }

std::string FormatErrorText(int errorCode) {
  char buffer[1024] = {};
  // The GNU strerror_r returns its text, which may or may not be the buffer.
  const char* text = strerror_r(errorCode, buffer, sizeof buffer);
  std::string result = text != nullptr ? text : "";
  if (result.size() > 1023) result.resize(1023);
  return result;
}

int LastSocketError() { return errno; }

bool IsAddressInUseError(int errorCode) { return errorCode == EADDRINUSE; }

bool IsWouldBlockError(int errorCode) { return errorCode == EAGAIN || errorCode == EWOULDBLOCK; }

SocketHandle CreateTcpSocket() { return Handle(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)); }

SocketHandle CreateUdpSocket() { return Handle(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP)); }

int BindSocket(SocketHandle socket, const Ipv4Endpoint& local) {
  const sockaddr_in address = ToSockaddr(local);
  if (bind(Fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
  return errno;
}

std::optional<Ipv4Endpoint> LocalEndpoint(SocketHandle socket) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (getsockname(Fd(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::nullopt;
  return FromSockaddr(address);
}

std::optional<Ipv4Endpoint> RemoteEndpoint(SocketHandle socket) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (getpeername(Fd(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::nullopt;
  return FromSockaddr(address);
}

int ListenSocket(SocketHandle socket) { return ListenSocket(socket, SOMAXCONN); }

int ListenSocket(SocketHandle socket, int backlog) { return listen(Fd(socket), backlog) == 0 ? 0 : errno; }

SocketHandle AcceptSocket(SocketHandle listening) {
  return Handle(accept4(Fd(listening), nullptr, nullptr, SOCK_CLOEXEC));
}

WaitResult WaitReadable(SocketHandle socket, int timeoutMs) { return WaitFor(socket, POLLIN, timeoutMs); }

WaitResult WaitWritable(SocketHandle socket, int timeoutMs) { return WaitFor(socket, POLLOUT, timeoutMs); }

int ReceiveBytes(SocketHandle socket, uint8_t* buffer, int capacity) {
  ssize_t count;
  do {
    count = recv(Fd(socket), buffer, static_cast<size_t>(capacity), 0);
  } while (count < 0 && errno == EINTR);
  return static_cast<int>(count);
}

int ReceiveDatagram(SocketHandle socket, uint8_t* buffer, int capacity, Ipv4Endpoint& sender) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  ssize_t count;
  do {
    count = recvfrom(Fd(socket), buffer, static_cast<size_t>(capacity), 0, reinterpret_cast<sockaddr*>(&address),
                     &size);
  } while (count < 0 && errno == EINTR);
  if (count >= 0) sender = FromSockaddr(address);
  return static_cast<int>(count);
}

int SendBytes(SocketHandle socket, const uint8_t* data, int length) {
  if (length < 0) return -1;
  ssize_t count;
  do {
    count = send(Fd(socket), data, static_cast<size_t>(length), MSG_NOSIGNAL);
  } while (count < 0 && errno == EINTR);
  return static_cast<int>(count);
}

int SendDatagram(SocketHandle socket, const uint8_t* data, int length, const Ipv4Endpoint& to) {
  if (length < 0) return -1;
  const sockaddr_in address = ToSockaddr(to);
  ssize_t count;
  do {
    count = sendto(Fd(socket), data, static_cast<size_t>(length), MSG_NOSIGNAL,
                   reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (count < 0 && errno == EINTR);
  return static_cast<int>(count);
}

bool SetNonBlocking(SocketHandle socket, bool nonBlocking) {
  const int flags = fcntl(Fd(socket), F_GETFL, 0);
  if (flags < 0) return false;
  const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(Fd(socket), F_SETFL, wanted) == 0;
}

bool SetSendTimeout(SocketHandle socket, int timeoutMs) {
  timeval time{};
  time.tv_sec = timeoutMs / 1000;
  time.tv_usec = (timeoutMs % 1000) * 1000;
  return setsockopt(Fd(socket), SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time) == 0;
}

bool SetReceiveTimeout(SocketHandle socket, int timeoutMs) {
  timeval time{};
  time.tv_sec = timeoutMs / 1000;
  time.tv_usec = (timeoutMs % 1000) * 1000;
  return setsockopt(Fd(socket), SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time) == 0;
}

bool SetNoDelay(SocketHandle socket, bool on) { return SetIntOption(socket, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0); }

bool SetSendBufferSize(SocketHandle socket, int bytes) { return SetIntOption(socket, SOL_SOCKET, SO_SNDBUF, bytes); }

bool SetReceiveBufferSize(SocketHandle socket, int bytes) {
  return SetIntOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}

bool SetBroadcast(SocketHandle socket, bool on) { return SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0); }

ConnectStart StartConnect(SocketHandle socket, const Ipv4Endpoint& remote) {
  const sockaddr_in address = ToSockaddr(remote);
  if (connect(Fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return ConnectStart::Connected;
  }
  return errno == EINPROGRESS ? ConnectStart::InProgress : ConnectStart::Failed;
}

WaitResult WaitConnected(SocketHandle socket, int timeoutMs) {
  const WaitResult writable = WaitFor(socket, POLLOUT, timeoutMs);
  if (writable != WaitResult::Ready) return writable;
  // A socket whose connect failed is writable too; SO_ERROR tells the two apart.
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(Fd(socket), SOL_SOCKET, SO_ERROR, &error, &size) != 0) return WaitResult::Failed;
  if (error != 0) {
    errno = error;
    return WaitResult::Failed;
  }
  return WaitResult::Ready;
}

std::optional<uint32_t> ResolveIpv4(std::string_view host) {
  const std::string name(host);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0 || results == nullptr) return std::nullopt;
  std::optional<uint32_t> address;
  for (const addrinfo* entry = results; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
      address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
      break;
    }
  }
  freeaddrinfo(results);
  return address;
}

void CloseSocket(SocketHandle& socket) {
  if (socket == kInvalidSocket) return;
  linger off{};
  off.l_onoff = 1;
  off.l_linger = 0;
  setsockopt(Fd(socket), SOL_SOCKET, SO_LINGER, &off, sizeof off);
  close(Fd(socket));
  socket = kInvalidSocket;
}

void CloseSocketPlain(SocketHandle& socket) {
  if (socket == kInvalidSocket) return;
  close(Fd(socket));
  socket = kInvalidSocket;
}

void ShutdownSocket(SocketHandle socket) {
  if (socket == kInvalidSocket) return;
  shutdown(Fd(socket), SHUT_RDWR);
}

}  // namespace kestrune
