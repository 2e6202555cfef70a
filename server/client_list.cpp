#include "server/client_list.h"

#include <chrono>
#include <vector>

#include "server/client_packets.h"

namespace kestrune {

bool ClientRecord::Send(std::span<const uint8_t> packet) {
  std::lock_guard<std::mutex> guard(sendLock_);
  if (closing_.load()) return false;
  if (SendWhole(packet)) return true;
  CloseConnection();
  return false;
}

bool ClientRecord::Send(const PacketHeader& header, std::span<const uint8_t> payload) {
  std::vector<uint8_t> packet(kPacketHeaderSize + payload.size());
  EncodePacketHeader(header, packet.data());
  std::copy(payload.begin(), payload.end(), packet.begin() + kPacketHeaderSize);
  return Send(packet);
}

// The socket's own send time-out (set when the client was accepted) bounds each call; the deadline bounds the
// whole packet, so a client that drains a few bytes at a time cannot stretch it.
bool ClientRecord::SendWhole(std::span<const uint8_t> packet) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(sendTimeoutMs_);
  const uint8_t* data = packet.data();
  size_t left = packet.size();
  while (left > 0) {
    const int chunk = left > (1u << 30) ? (1 << 30) : static_cast<int>(left);
    const int sent = SendBytes(socket, data, chunk);
    if (sent <= 0) return false;
    data += sent;
    left -= static_cast<size_t>(sent);
    if (left > 0 && std::chrono::steady_clock::now() >= deadline) return false;
  }
  return true;
}

void ClientRecord::CloseConnection() {
  if (!closing_.exchange(true)) ShutdownSocket(socket);
}

ClientRecord& ClientList::Locked::AddClient(SocketHandle socket) {
  return list_.records_.emplace_back(socket, list_.sendTimeoutMs_);
}

void ClientList::Locked::RemoveClient(SocketHandle socket) {
  for (auto it = list_.records_.begin(); it != list_.records_.end(); ++it) {
    if (it->socket == socket) {
      list_.records_.erase(it);
      return;
    }
  }
}

ClientRecord* ClientList::Locked::Find(SocketHandle socket) {
  for (ClientRecord& record : list_.records_) {
    if (record.socket == socket) return &record;
  }
  return nullptr;
}

int ClientList::Locked::RegisterClientDevices(SocketHandle socket, const PacketHeader& header,
                                              std::span<const uint8_t> data) {
  ClientRecord* record = Find(socket);
  if (record == nullptr) return 1;
  record->devices.clear();
  // Plane 0 or an unknown plane unregisters the client.
  if (header.planeId == 0 || header.planeId >= 8) {
    record->planeId = 0;
    return 1;
  }
  record->planeId = header.planeId;
  if (header.dataLength == 1) {
    // The F/A-18C up-front controller comes with capture viewport 2.
    if (header.device == 6 && header.planeId == 1) {
      record->devices = {6, 102};
    } else {
      record->devices = {header.device};
    }
    return 1;
  }
  if (header.dataLength >= kMaxDeviceListLength || data.size() < header.dataLength) return 0;
  record->devices = ParseDeviceList(data.first(header.dataLength));
  return 1;
}

}  // namespace kestrune
