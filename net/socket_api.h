#pragma once
// The thin socket layer: the few socket calls that differ between Winsock and POSIX, behind one portable set of
// functions. socket_win32.cpp implements them over Winsock, socket_posix.cpp over POSIX sockets; everything else
// in net/ is written once on top of them and runs in both builds.
//
// Addresses are IPv4 only. Ports and addresses in Ipv4Endpoint are in host byte order; the implementations
// convert at the system call.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// A socket handle of the platform: Winsock's SOCKET, or a POSIX descriptor widened to the same type.
using SocketHandle = uintptr_t;
inline constexpr SocketHandle kInvalidSocket = ~SocketHandle{0};

inline constexpr uint32_t kLoopbackAddress = 0x7F000001;  // 127.0.0.1
inline constexpr uint32_t kAnyAddress = 0;                // 0.0.0.0, every local address

// An IPv4 address and port, the portable form of sockaddr_in.
struct Ipv4Endpoint {
  uint32_t address = 0;  // host byte order, 0x7F000001 is 127.0.0.1
  uint16_t port = 0;     // host byte order
  friend bool operator==(const Ipv4Endpoint&, const Ipv4Endpoint&) = default;
};

// Dotted text of an endpoint, "127.0.0.1:9100".
std::string FormatEndpoint(const Ipv4Endpoint& endpoint);

// Reads a strict dotted IPv4 address ("127.0.0.1"); nothing for any other text.
std::optional<uint32_t> ParseDottedIpv4(std::string_view text);

// Makes sure the platform's socket library is started in this process (Winsock 1.1; nothing to do on POSIX).
// Safe to call from any thread, any number of times.
bool InitWinsock();

// The system's message text for a socket or system error code (UTF-8), at most 1023 characters.
std::string FormatErrorText(int errorCode);

// The error code of the last failed socket call on this thread (WSAGetLastError or errno).
int LastSocketError();

// True when the code means "address already in use".
bool IsAddressInUseError(int errorCode);

// True when the code means that a call on a non-blocking socket would have had to wait (nothing happened).
bool IsWouldBlockError(int errorCode);

// A new IPv4 socket, or kInvalidSocket (LastSocketError tells why).
SocketHandle CreateTcpSocket();
SocketHandle CreateUdpSocket();

// Binds to the address and port; 0 on success, otherwise the error code.
int BindSocket(SocketHandle socket, const Ipv4Endpoint& local);

// The local address and port the socket is bound to.
std::optional<Ipv4Endpoint> LocalEndpoint(SocketHandle socket);

// The address and port of the connected peer.
std::optional<Ipv4Endpoint> RemoteEndpoint(SocketHandle socket);

// listen with the system's largest backlog; 0 on success, otherwise the error code.
int ListenSocket(SocketHandle socket);
// listen with an explicit backlog (tests use a small one to fill the accept queue).
int ListenSocket(SocketHandle socket, int backlog);

// accept; kInvalidSocket on failure.
SocketHandle AcceptSocket(SocketHandle listening);

enum class WaitResult { Ready, TimedOut, Failed };

// Waits until the socket is readable (data, a datagram, a connection to accept, or the peer's close).
WaitResult WaitReadable(SocketHandle socket, int timeoutMs);
// Waits until a send on the stream socket can take bytes again, or the connection has failed (a send then
// reports the error).
WaitResult WaitWritable(SocketHandle socket, int timeoutMs);

// recv / recvfrom of at most `capacity` bytes. The count received, 0 when a stream peer closed, negative on error.
int ReceiveBytes(SocketHandle socket, uint8_t* buffer, int capacity);
int ReceiveDatagram(SocketHandle socket, uint8_t* buffer, int capacity, Ipv4Endpoint& sender);

// One send / sendto call; the count sent or negative on error. Sending never raises SIGPIPE.
int SendBytes(SocketHandle socket, const uint8_t* data, int length);
int SendDatagram(SocketHandle socket, const uint8_t* data, int length, const Ipv4Endpoint& to);

// Sends every byte on a stream socket, calling send as often as needed. False on an error or a time-out
// (SetSendTimeout); some bytes may then have gone out.
bool SendAll(SocketHandle socket, const uint8_t* data, size_t length);

// Socket options used by the servers.
bool SetNonBlocking(SocketHandle socket, bool nonBlocking);
bool SetSendTimeout(SocketHandle socket, int timeoutMs);
// Bounds each blocking receive. After such a time-out Windows leaves a stream socket in an undefined state: use it
// only where the time-out ends the socket's use (tests and benchmarks waiting for an answer).
bool SetReceiveTimeout(SocketHandle socket, int timeoutMs);
bool SetNoDelay(SocketHandle socket, bool on);
// The system's buffer sizes of a socket (tests and benchmarks use small ones to stand for a slow network).
bool SetSendBufferSize(SocketHandle socket, int bytes);
bool SetReceiveBufferSize(SocketHandle socket, int bytes);
bool SetBroadcast(SocketHandle socket, bool on);

// Non-blocking connect: started, already connected, or failed.
enum class ConnectStart { Connected, InProgress, Failed };
ConnectStart StartConnect(SocketHandle socket, const Ipv4Endpoint& remote);

// Waits until a connect in progress has finished. Ready only when the connection is established: a refused or
// failed connection (SO_ERROR set) is Failed, and so is a wait that ends in an error.
WaitResult WaitConnected(SocketHandle socket, int timeoutMs);

// Resolves a host name to its first IPv4 address; nothing when it does not resolve.
std::optional<uint32_t> ResolveIpv4(std::string_view host);

// Abortive close: lingering on with a time of 0, so the close resets a connection and drops unsent data. The
// handle becomes kInvalidSocket; nothing happens when it already is.
void CloseSocket(SocketHandle& socket);

// Plain close, no linger change (the broadcast sockets). The handle becomes kInvalidSocket.
void CloseSocketPlain(SocketHandle& socket);

// Shuts both directions of a connected stream socket without closing the handle: the thread that owns the
// socket sees its peer gone (a read returns at once) and closes it itself.
void ShutdownSocket(SocketHandle socket);

// A connected, blocking TCP socket to host:port, or kInvalidSocket. The host is a dotted IPv4 address or a name;
// text that starts with a digit but is no IPv4 address is resolved as a name. A refused connection fails as soon
// as it is reported; otherwise the wait lasts at most timeoutSeconds. The caller owns and closes the socket.
SocketHandle ConnectWithTimeout(std::string_view host, uint16_t port, int timeoutSeconds);

}  // namespace kestrune
