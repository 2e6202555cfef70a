// The socket layer over Winsock (the win build).
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "base/number_format.h"
#include "base/text_convert.h"
#include "net/socket_api.h"

namespace kestrune {
namespace {

SOCKET Native(SocketHandle socket) { return static_cast<SOCKET>(socket); }

SocketHandle Handle(SOCKET socket) {
  return socket == INVALID_SOCKET ? kInvalidSocket : static_cast<SocketHandle>(socket);
}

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
  return setsockopt(Native(socket), level, name, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

std::atomic<bool> winsockStarted{false};
std::mutex winsockStartLock;

// Waits until the socket is writable or has failed: Winsock reports a failed connection in the exception set, not
// as writable. select's result: SOCKET_ERROR, 0 after the time-out, above 0 otherwise; `failed` tells whether the
// failure set fired.
int SelectWritableOrFailed(SocketHandle socket, int timeoutMs, bool& failed) {
  fd_set writable;
  fd_set failedSet;
  FD_ZERO(&writable);
  FD_ZERO(&failedSet);
  FD_SET(Native(socket), &writable);
  FD_SET(Native(socket), &failedSet);
  timeval time{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  const int result = select(0, nullptr, &writable, &failedSet, &time);
  failed = result > 0 && FD_ISSET(Native(socket), &failedSet);
  return result;
}

}  // namespace

bool InitWinsock() {
  if (winsockStarted.load()) return true;
  std::lock_guard<std::mutex> guard(winsockStartLock);
  if (winsockStarted.load()) return true;
  WSADATA data{};
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return false;
  if (LOBYTE(data.wVersion) != 1 || HIBYTE(data.wVersion) != 1) {
    WSACleanup();
    return false;
  }
  // Winsock stays started for the life of the process; WSACleanup is never called after a successful start.
  winsockStarted.exchange(true);
  return true;
}

std::string FormatErrorText(int errorCode) {
  wchar_t buffer[1024] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(errorCode), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer,
                                1023, nullptr);
  if (length > 1023) length = 1023;
  // The system's texts end in a line break; the last-error text is kept on one line.
  while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' || buffer[length - 1] == L' ')) {
    --length;
  }
  if (length == 0) {
    // The system has no text for this code (wine lacks most Winsock texts): name the code instead.
    std::string text = "error ";
    AppendInt(text, errorCode);
    return text;
  }
  return Narrow(std::wstring_view(buffer, length));
}

int LastSocketError() { return WSAGetLastError(); }

bool IsAddressInUseError(int errorCode) { return errorCode == WSAEADDRINUSE || errorCode == WSAEACCES; }

bool IsWouldBlockError(int errorCode) { return errorCode == WSAEWOULDBLOCK; }

SocketHandle CreateTcpSocket() { return Handle(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)); }

SocketHandle CreateUdpSocket() { return Handle(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)); }

int BindSocket(SocketHandle socket, const Ipv4Endpoint& local) {
  const sockaddr_in address = ToSockaddr(local);
  if (bind(Native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
  return WSAGetLastError();
}

std::optional<Ipv4Endpoint> LocalEndpoint(SocketHandle socket) {
  sockaddr_in address{};
  int size = sizeof address;
  if (getsockname(Native(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::nullopt;
  return FromSockaddr(address);
}

std::optional<Ipv4Endpoint> RemoteEndpoint(SocketHandle socket) {
  sockaddr_in address{};
  int size = sizeof address;
  if (getpeername(Native(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::nullopt;
  return FromSockaddr(address);
}

int ListenSocket(SocketHandle socket) { return ListenSocket(socket, SOMAXCONN); }

int ListenSocket(SocketHandle socket, int backlog) {
  return listen(Native(socket), backlog) == 0 ? 0 : WSAGetLastError();
}

SocketHandle AcceptSocket(SocketHandle listening) { return Handle(accept(Native(listening), nullptr, nullptr)); }

WaitResult WaitReadable(SocketHandle socket, int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(Native(socket), &readable);
  timeval time{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  const int result = select(0, &readable, nullptr, nullptr, &time);
  if (result == SOCKET_ERROR) return WaitResult::Failed;
  return result == 0 ? WaitResult::TimedOut : WaitResult::Ready;
}

WaitResult WaitWritable(SocketHandle socket, int timeoutMs) {
  bool failed = false;
  const int result = SelectWritableOrFailed(socket, timeoutMs, failed);
  if (result == SOCKET_ERROR) return WaitResult::Failed;
  return result == 0 ? WaitResult::TimedOut : WaitResult::Ready;
}

int ReceiveBytes(SocketHandle socket, uint8_t* buffer, int capacity) {
  return recv(Native(socket), reinterpret_cast<char*>(buffer), capacity, 0);
}

int ReceiveDatagram(SocketHandle socket, uint8_t* buffer, int capacity, Ipv4Endpoint& sender) {
  sockaddr_in address{};
  int size = sizeof address;
  const int count =
      recvfrom(Native(socket), reinterpret_cast<char*>(buffer), capacity, 0, reinterpret_cast<sockaddr*>(&address), &size);
  if (count >= 0) sender = FromSockaddr(address);
  return count;
}

int SendBytes(SocketHandle socket, const uint8_t* data, int length) {
  if (length < 0) return -1;
  return send(Native(socket), reinterpret_cast<const char*>(data), length, 0);
}

int SendDatagram(SocketHandle socket, const uint8_t* data, int length, const Ipv4Endpoint& to) {
  if (length < 0) return -1;
  const sockaddr_in address = ToSockaddr(to);
  return sendto(Native(socket), reinterpret_cast<const char*>(data), length, 0,
                reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

bool SetNonBlocking(SocketHandle socket, bool nonBlocking) {
  u_long mode = nonBlocking ? 1 : 0;
  return ioctlsocket(Native(socket), FIONBIO, &mode) == 0;
}

bool SetSendTimeout(SocketHandle socket, int timeoutMs) {
  const DWORD time = static_cast<DWORD>(timeoutMs);
  return setsockopt(Native(socket), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&time), sizeof time) == 0;
}

bool SetReceiveTimeout(SocketHandle socket, int timeoutMs) {
  const DWORD time = static_cast<DWORD>(timeoutMs);
  return setsockopt(Native(socket), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&time), sizeof time) == 0;
}

bool SetNoDelay(SocketHandle socket, bool on) { return SetIntOption(socket, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0); }

bool SetSendBufferSize(SocketHandle socket, int bytes) { return SetIntOption(socket, SOL_SOCKET, SO_SNDBUF, bytes); }

bool SetReceiveBufferSize(SocketHandle socket, int bytes) {
  return SetIntOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}

bool SetBroadcast(SocketHandle socket, bool on) { return SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0); }

ConnectStart StartConnect(SocketHandle socket, const Ipv4Endpoint& remote) {
  const sockaddr_in address = ToSockaddr(remote);
  if (connect(Native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return ConnectStart::Connected;
  }
  return WSAGetLastError() == WSAEWOULDBLOCK ? ConnectStart::InProgress : ConnectStart::Failed;
}

WaitResult WaitConnected(SocketHandle socket, int timeoutMs) {
  // Watching the exception set too ends the wait at once on a refusal instead of after the whole time-out.
  bool failed = false;
  const int result = SelectWritableOrFailed(socket, timeoutMs, failed);
  if (result == SOCKET_ERROR) return WaitResult::Failed;
  if (result == 0) return WaitResult::TimedOut;
  int error = 0;
  int size = sizeof error;
  if (getsockopt(Native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) {
    return WaitResult::Failed;
  }
  if (error != 0 || failed) {
    WSASetLastError(error != 0 ? error : WSAECONNREFUSED);
    return WaitResult::Failed;
  }
  return WaitResult::Ready;
}

std::optional<uint32_t> ResolveIpv4(std::string_view host) {
  // Names are UTF-8 here; the wide resolver takes them without passing through the ANSI code page.
  const std::optional<std::wstring> wide = WidenStrict(host);
  if (!wide || wide->find(L'\0') != std::wstring::npos) return std::nullopt;
  ADDRINFOW hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  ADDRINFOW* results = nullptr;
  if (GetAddrInfoW(wide->c_str(), nullptr, &hints, &results) != 0 || results == nullptr) return std::nullopt;
  std::optional<uint32_t> address;
  for (const ADDRINFOW* entry = results; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
      address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
      break;
    }
  }
  FreeAddrInfoW(results);
  return address;
}

void CloseSocket(SocketHandle& socket) {
  if (socket == kInvalidSocket) return;
  linger off{};
  off.l_onoff = 1;
  off.l_linger = 0;
  setsockopt(Native(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off);
  closesocket(Native(socket));
  socket = kInvalidSocket;
}

void CloseSocketPlain(SocketHandle& socket) {
  if (socket == kInvalidSocket) return;
  closesocket(Native(socket));
  socket = kInvalidSocket;
}

void ShutdownSocket(SocketHandle socket) {
  if (socket == kInvalidSocket) return;
  shutdown(Native(socket), SD_BOTH);
}

}  // namespace kestrune
