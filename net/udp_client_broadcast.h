#pragma once
// UdpClientBroadcast: the discovery broadcaster. Mobile clients on the local network find the server by listening
// for its 34-byte discovery packet, which goes out through one broadcast socket per connected network adapter to
// six consecutive ports.
//
// The adapter and connection lists come from an IAdapterSource: the system's lists in the product (the adapter
// table and the network-connections list on Windows), or a single loopback adapter in tests, the host and the demo,
// which together with a 127.0.0.1 destination keeps every datagram on this machine.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/base_socket.h"

namespace kestrune {

// One network connection as the system's network-connections list reports it.
struct NetConnectionRecord {
  std::string guidText;  // braced upper-case GUID, "Unknown" when it could not be formatted
  std::string name;      // the connection's name as shown in the network connections
  std::string deviceName;
  int status = 0;        // NETCON_STATUS; kMediaDisconnectedStatus when the cable is unplugged
  int mediaType = 0;     // NETCON_MEDIATYPE
};

// One address entry of an adapter: dotted IPv4 texts.
struct AdapterAddress {
  uint32_t context = 0;
  std::string address;
  std::string mask;
};

// One network adapter. The texts are UTF-8.
struct AdapterRecord {
  std::string name;            // the system's adapter name (its GUID in braces on Windows)
  std::string description;
  std::string connectionName;  // from the matching NetConnectionRecord
  SocketHandle socket = kInvalidSocket;
  int type = 0;
  int dhcpEnabled = 0;
  int hasWins = 0;
  int status = 0;     // from the matching NetConnectionRecord
  int mediaType = 0;  // from the matching NetConnectionRecord
  AdapterAddress address;  // the first IPv4 address
  AdapterAddress gateway;
  AdapterAddress dhcpServer;
  AdapterAddress primaryWinsServer;
  AdapterAddress secondaryWinsServer;
};

// NETCON_STATUS of a connection whose medium is unplugged: its adapter gets no broadcast socket.
inline constexpr int kMediaDisconnectedStatus = 7;
// The base port that lists the adapters without opening any socket.
inline constexpr uint16_t kListAdaptersOnly = 0xFFFF;
inline constexpr uint16_t kDiscoveryBasePort = 9100;
inline constexpr int kDiscoveryPortCount = 6;
inline constexpr uint32_t kLimitedBroadcastAddress = 0xFFFFFFFF;  // 255.255.255.255
inline constexpr size_t kDiscoveryPacketSize = 34;

// Where the adapter and connection lists come from.
class IAdapterSource {
 public:
  virtual ~IAdapterSource() = default;
  // Lists the network connections; an empty list when there is no connections service or it fails.
  virtual void EnumerateConnections(std::vector<NetConnectionRecord>& connections) = 0;
  // Lists the IPv4 adapters in the system's order, each with every field but the connection's name, status,
  // media type and socket filled. False when the list cannot be read.
  virtual bool ListAdapters(std::vector<AdapterRecord>& adapters) = 0;
};

// The system's adapters: GetAdaptersInfo and the network-connections list on Windows, the interface list on POSIX.
std::unique_ptr<IAdapterSource> MakeSystemAdapterSource();

// One adapter "lo" at 127.0.0.1, connected, and no connections list.
class LoopbackAdapterSource final : public IAdapterSource {
 public:
  void EnumerateConnections(std::vector<NetConnectionRecord>& connections) override { connections.clear(); }
  bool ListAdapters(std::vector<AdapterRecord>& adapters) override;
};

// Copies the name, status and media type of the first connection whose GUID text equals the adapter's name
// (without regard to case). False when none matches; the adapter is then left as it was.
bool FindConnection(const std::vector<NetConnectionRecord>& connections, AdapterRecord& adapter);

// The discovery packet: a packet header of source 2 (server), type 1, length 6, then u32 0 and the TCP port.
std::array<uint8_t, kDiscoveryPacketSize> BuildDiscoveryPacket(uint16_t tcpPort);

class UdpClientBroadcast : public IBaseSocket {
 public:
  // Without a source the system's adapters are used.
  explicit UdpClientBroadcast(std::unique_ptr<IAdapterSource> source = nullptr);
  // The adapter sockets are closed here too, so a broadcaster never leaks them.
  ~UdpClientBroadcast() override;

  // Closes the present list, then lists the adapters again and opens one broadcast socket, bound to the
  // adapter's address, per adapter that is not unplugged (none with kListAdaptersOnly). False when the adapters
  // cannot be listed; the list is then empty.
  bool Init(uint16_t basePort);
  // Closes every adapter socket and empties the list. The base server socket is not touched.
  void Close(int secondsToWait) override;
  // Sends the bytes to the destination on base port + 0 to + 5 through every adapter that has a socket.
  // Send results are not looked at; always true.
  bool Send(const uint8_t* data, int length);
  bool Send(std::span<const uint8_t> bytes) { return Send(bytes.data(), static_cast<int>(bytes.size())); }

  // The destination address, 255.255.255.255 unless a test or a tool keeps the traffic on loopback.
  void SetDestination(uint32_t address) { destination_ = address; }
  uint32_t GetDestination() const { return destination_; }
  uint16_t GetBasePort() const { return basePort_; }
  const std::vector<AdapterRecord>& GetAdapters() const { return adapters_; }

 protected:
  bool OnReceive(SocketHandle, void**, uint8_t*, int, const Ipv4Endpoint*) override { return true; }

 private:
  void CloseAdapterSockets();

  std::unique_ptr<IAdapterSource> source_;
  std::vector<AdapterRecord> adapters_;
  uint16_t basePort_ = kListAdaptersOnly;
  uint32_t destination_ = kLimitedBroadcastAddress;
};

}  // namespace kestrune
