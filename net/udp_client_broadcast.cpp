#include "net/udp_client_broadcast.h"

#include "net/packet_header.h"

namespace kestrune {
namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

void PutU16(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}

// A UDP socket that may broadcast, bound to the adapter's address with a port of the system's choice;
// kInvalidSocket when any step fails.
SocketHandle OpenBroadcastSocket(const AdapterRecord& adapter) {
  const std::optional<uint32_t> address = ParseDottedIpv4(adapter.address.address);
  SocketHandle socket = CreateUdpSocket();
  if (socket == kInvalidSocket) return kInvalidSocket;
  if (!address || !SetBroadcast(socket, true) || BindSocket(socket, {*address, 0}) != 0) {
    CloseSocketPlain(socket);
    return kInvalidSocket;
  }
  return socket;
}

}  // namespace

bool LoopbackAdapterSource::ListAdapters(std::vector<AdapterRecord>& adapters) {
  AdapterRecord loopback;
  loopback.name = "lo";
  loopback.description = "Loopback";
  loopback.address = {1, "127.0.0.1", "255.0.0.0"};
  adapters.assign(1, loopback);
  return true;
}

bool FindConnection(const std::vector<NetConnectionRecord>& connections, AdapterRecord& adapter) {
  for (const NetConnectionRecord& connection : connections) {
    if (!EqualsIgnoringCase(connection.guidText, adapter.name)) continue;
    adapter.connectionName = connection.name;
    adapter.status = connection.status;
    adapter.mediaType = connection.mediaType;
    return true;
  }
  return false;
}

std::array<uint8_t, kDiscoveryPacketSize> BuildDiscoveryPacket(uint16_t tcpPort) {
  std::array<uint8_t, kDiscoveryPacketSize> packet{};
  PacketHeader header;
  InitPacketHeader(header);
  header.source = Source::Server;
  header.dataType = DataType::Discovery;
  header.dataLength = 6;
  EncodePacketHeader(header, packet.data());
  // Bytes 28 to 31 stay 0; the TCP port follows.
  PutU16(packet.data() + kPacketHeaderSize + 4, tcpPort);
  return packet;
}

UdpClientBroadcast::UdpClientBroadcast(std::unique_ptr<IAdapterSource> source)
    : source_(source ? std::move(source) : MakeSystemAdapterSource()) {}

UdpClientBroadcast::~UdpClientBroadcast() { CloseAdapterSockets(); }

bool UdpClientBroadcast::Init(uint16_t basePort) {
  Close(0);
  basePort_ = basePort;
  InitWinsock();

  std::vector<NetConnectionRecord> connections;
  source_->EnumerateConnections(connections);
  std::vector<AdapterRecord> listed;
  if (!source_->ListAdapters(listed)) return false;

  for (AdapterRecord& adapter : listed) {
    adapter.socket = kInvalidSocket;
    // An adapter that no connection matches keeps status 0 and so still broadcasts.
    FindConnection(connections, adapter);
    if (basePort_ != kListAdaptersOnly && adapter.status != kMediaDisconnectedStatus) {
      adapter.socket = OpenBroadcastSocket(adapter);
    }
    adapters_.push_back(std::move(adapter));
  }
  return true;
}

void UdpClientBroadcast::Close(int) { CloseAdapterSockets(); }

void UdpClientBroadcast::CloseAdapterSockets() {
  for (AdapterRecord& adapter : adapters_) CloseSocketPlain(adapter.socket);
  adapters_.clear();
}

bool UdpClientBroadcast::Send(const uint8_t* data, int length) {
  if (basePort_ == kListAdaptersOnly || data == nullptr || length < 0) return true;
  for (int offset = 0; offset < kDiscoveryPortCount; ++offset) {
    if (basePort_ + offset > 0xFFFF) break;
    const Ipv4Endpoint to{destination_, static_cast<uint16_t>(basePort_ + offset)};
    for (const AdapterRecord& adapter : adapters_) {
      if (adapter.socket != kInvalidSocket) SendDatagram(adapter.socket, data, length, to);
    }
  }
  return true;
}

}  // namespace kestrune
