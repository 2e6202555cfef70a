// The parts of the socket layer that are the same on every platform, written on top of the calls in
// socket_posix.cpp / socket_win32.cpp.
#include <limits>

#include "base/number_format.h"
#include "net/socket_api.h"

namespace kestrune {

std::string FormatEndpoint(const Ipv4Endpoint& endpoint) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    AppendInt(text, (endpoint.address >> shift) & 0xFF);
    text += shift > 0 ? '.' : ':';
  }
  AppendInt(text, endpoint.port);
  return text;
}

std::optional<uint32_t> ParseDottedIpv4(std::string_view text) {
  uint32_t address = 0;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    const size_t start = at;
    uint32_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3) {
      value = value * 10 + static_cast<uint32_t>(text[at] - '0');
      ++at;
    }
    if (at == start || value > 255) return std::nullopt;
    // "01" is not a dotted-decimal part (it would read as octal elsewhere).
    if (at - start > 1 && text[start] == '0') return std::nullopt;
    address = (address << 8) | value;
  }
  if (at != text.size()) return std::nullopt;
  return address;
}

bool SendAll(SocketHandle socket, const uint8_t* data, size_t length) {
  constexpr size_t kMaxChunk = static_cast<size_t>(std::numeric_limits<int>::max());
  while (length > 0) {
    const int chunk = static_cast<int>(length < kMaxChunk ? length : kMaxChunk);
    const int sent = SendBytes(socket, data, chunk);
    if (sent <= 0) return false;
    data += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

SocketHandle ConnectWithTimeout(std::string_view host, uint16_t port, int timeoutSeconds) {
  SocketHandle socket = CreateTcpSocket();
  if (socket == kInvalidSocket) return kInvalidSocket;

  // A host that starts with a digit is usually a dotted address, but names may start with digits too: those that
  // do not read as an address are resolved as names.
  std::optional<uint32_t> address;
  if (!host.empty() && host[0] >= '0' && host[0] <= '9') address = ParseDottedIpv4(host);
  if (!address) address = ResolveIpv4(host);
  if (!address) {
    CloseSocket(socket);
    return kInvalidSocket;
  }

  const Ipv4Endpoint remote{*address, port};
  if (!SetNonBlocking(socket, true)) {
    CloseSocket(socket);
    return kInvalidSocket;
  }
  const ConnectStart start = StartConnect(socket, remote);
  bool connected = start == ConnectStart::Connected;
  if (start == ConnectStart::InProgress) {
    const int timeoutMs = timeoutSeconds <= 0 ? 0
                          : timeoutSeconds >= std::numeric_limits<int>::max() / 1000
                              ? std::numeric_limits<int>::max()
                              : timeoutSeconds * 1000;
    connected = WaitConnected(socket, timeoutMs) == WaitResult::Ready;
  }
  if (!connected || !SetNonBlocking(socket, false)) {
    CloseSocket(socket);
    return kInvalidSocket;
  }
  return socket;
}

}  // namespace kestrune
