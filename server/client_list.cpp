#include "server/client_list.h"

#include "server/client_packets.h"

namespace kestrune {

ClientRecord& ClientList::Locked::AddClient(SocketHandle socket) {
  return list_.records_.emplace_back(socket, list_.limits_);
}

std::list<ClientRecord> ClientList::Locked::TakeClient(SocketHandle socket) {
  std::list<ClientRecord> taken;
  for (auto it = list_.records_.begin(); it != list_.records_.end(); ++it) {
    if (it->socket == socket) {
      taken.splice(taken.end(), list_.records_, it);
      break;
    }
  }
  return taken;
}

bool ClientList::Locked::AllIdle() const {
  for (const ClientRecord& record : list_.records_) {
    if (!record.IsIdle()) return false;
  }
  return true;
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
