#include "server/client_registry.h"

#include "server/client_packets.h"

namespace kestrune {

ClientRegistry::ClientRegistry(UdpServer& scriptLink, const CurrentPlane& currentPlane, IJoystick& joystick,
                               const IMonotonicClock& clock)
    : scriptLink_(scriptLink), currentPlane_(currentPlane), joystick_(joystick), rows_(clock) {}

void ClientRegistry::ConfigureSocket(SocketHandle client) {
  SetNoDelay(client, true);
  // Sends go through the record's non-blocking sender; the time-out still bounds any blocking send on the socket.
  SetSendTimeout(client, kClientSendTimeoutMs);
}

int ClientRegistry::OnClientAccepted(SocketHandle client) {
  ConfigureSocket(client);
  // The record comes first, so the list refresh never finds a row without its record.
  {
    ClientList::Locked clients = clients_.Lock();
    clients.AddClient(client);
  }
  rows_.FindOrAddClientRow(client, [client] { return RemoteEndpoint(client); });
  return 1;
}

int ClientRegistry::OnClientClosed(SocketHandle client) {
  rows_.RemoveRow(client);
  std::list<ClientRecord> gone;
  {
    ClientList::Locked clients = clients_.Lock();
    gone = clients.TakeClient(client);
  }
  // The record ends here, outside the lock, so the walks never wait for its writer to stop.
  return 0;
}

int ClientRegistry::RefreshClientList() {
  ClientList::Locked clients = clients_.Lock();
  rows_.Refresh([&](SocketHandle connection) { return clients.Find(connection) != nullptr; });
  return 1;
}

// Only the client's own connection thread removes its record (OnClientClosed), so the record stays valid on
// that thread without the lock.
ClientRecord& ClientRegistry::RecordOf(SocketHandle client) {
  ClientList::Locked clients = clients_.Lock();
  if (ClientRecord* record = clients.Find(client)) return *record;
  // A connection accepted while the handlers were off has no record yet.
  return clients.AddClient(client);
}

int ClientRegistry::OnClientData(SocketHandle client, const uint8_t* data, int length) {
  rows_.FindOrAddClientRow(client, [client] { return RemoteEndpoint(client); });
  if (length <= 0 || data == nullptr) return 0;

  ClientRecord& record = RecordOf(client);
  if (record.IsClosing()) return 0;
  const std::span<const uint8_t> bytes(data, static_cast<size_t>(length));
  std::vector<uint8_t>& held = record.reassembly;
  size_t consumed = 0;
  if (held.empty()) {
    // The usual case: whole packets straight from the read; only a tail that is not whole is kept.
    if (!WalkPackets(client, bytes, consumed)) return 0;
    held.assign(bytes.begin() + static_cast<ptrdiff_t>(consumed), bytes.end());
  } else {
    held.insert(held.end(), bytes.begin(), bytes.end());
    if (!WalkPackets(client, held, consumed)) return 0;
    held.erase(held.begin(), held.begin() + static_cast<ptrdiff_t>(consumed));
  }
  return 1;
}

bool ClientRegistry::WalkPackets(SocketHandle client, std::span<const uint8_t> bytes, size_t& consumed) {
  consumed = 0;
  while (bytes.size() - consumed >= kPacketHeaderSize) {
    const std::span<const uint8_t> rest = bytes.subspan(consumed);
    PacketHeader header;
    DecodePacketHeader(rest, header);
    if (!CheckPacketHeader(&header)) return false;
    if (header.source != Source::Client) return false;
    if (header.dataLength > kMaxClientDataLength) return false;
    // Compared with what remains after the header, so no sum can overflow.
    if (rest.size() - kPacketHeaderSize < header.dataLength) break;
    HandlePacket(client, header, rest.subspan(kPacketHeaderSize, header.dataLength));
    consumed += kPacketHeaderSize + header.dataLength;
  }
  return true;
}

void ClientRegistry::HandlePacket(SocketHandle client, const PacketHeader& header, std::span<const uint8_t> data) {
  if (header.dataType == DataType::Register) {
    HandleRegistration(client, header, data);
    return;
  }
  if (header.dataType == DataType::Joystick && data.size() == kJoystickDataSize && joystick_.IsReady()) {
    joystick_.Apply(data);
    return;
  }
  if (header.planeId != currentPlane_.Get()) return;
  scriptLink_.SendTo(PacketToDcsText(header, data));
}

void ClientRegistry::HandleRegistration(SocketHandle client, const PacketHeader& header,
                                        std::span<const uint8_t> data) {
  const bool registers = header.device == 999 || (!data.empty() && data[0] == '1');
  ClientList::Locked clients = clients_.Lock();
  if (registers) clients.RegisterClientDevices(client, header, data);
  const int64_t plane = currentPlane_.Get();
  if (plane == 0) return;
  if (ClientRecord* record = clients.Find(client)) record->Send(MakeLinkStatusPacket(kLinkConnected, plane));
}

}  // namespace kestrune
