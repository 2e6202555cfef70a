#pragma once
// The client registry: one record per connected mobile client, in the order of connection, behind the
// client-list lock.
//
// Every read or change of the records happens while the lock is held: the handlers that add, remove and register
// clients, and every walk of the fan-out, sends included. The display lock is taken only inside this lock, never
// the other way round.
//
// Sends to one client are serialised by its send lock and go out whole: a packet is one buffer, written until
// every byte is out or the send time-out has passed. A client whose send fails, times out or is short is closed:
// its connection is shut down, its connection thread sees the peer gone and ends it, and no further packet is sent
// to it meanwhile. One slow client therefore holds a walk up for at most one time-out.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <set>
#include <span>
#include <vector>

#include "net/packet_header.h"
#include "net/socket_api.h"

namespace kestrune {

// The longest a send to one client may take before the client is closed.
inline constexpr int kClientSendTimeoutMs = 2000;

// The registry's answer to a device list that is too long (the record keeps its new plane and no devices).
inline constexpr size_t kMaxDeviceListLength = 512;

class ClientRecord {
 public:
  ClientRecord(SocketHandle socket, int sendTimeoutMs) : socket(socket), sendTimeoutMs_(sendTimeoutMs) {}
  ClientRecord(const ClientRecord&) = delete;
  ClientRecord& operator=(const ClientRecord&) = delete;

  // The client's connection; the key of the record. The record does not own it: the connection thread does.
  const SocketHandle socket;
  // The plane the client registered; 0 when none.
  int32_t planeId = 0;
  // The device numbers the client registered.
  std::set<int32_t> devices;

  bool HasDevice(int32_t device) const { return devices.contains(device); }

  // Sends one whole packet. False when the client is closing, or when the send failed, timed out or was short;
  // the client is then closed.
  bool Send(std::span<const uint8_t> packet);
  // Sends a header and its payload as one write.
  bool Send(const PacketHeader& header, std::span<const uint8_t> payload);

  // Shuts the connection down; its connection thread then ends it. Nothing more is sent to it.
  void CloseConnection();
  bool IsClosing() const { return closing_.load(); }

  // Bytes of a packet that has not arrived whole yet. Used only by the client's own connection thread.
  std::vector<uint8_t> reassembly;

 private:
  bool SendWhole(std::span<const uint8_t> packet);

  const int sendTimeoutMs_;
  std::mutex sendLock_;
  std::atomic<bool> closing_{false};
};

class ClientList {
 public:
  // The records, seen while the client-list lock is held; the lock is released when this goes.
  class Locked {
   public:
    explicit Locked(ClientList& list) : guard_(list.lock_), list_(list) {}

    // Appends a record with the socket, plane 0 and no devices.
    ClientRecord& AddClient(SocketHandle socket);
    // Erases the first record with the socket, if any.
    void RemoveClient(SocketHandle socket);
    // Sets the client's plane and devices from a registration packet (header and data); 0 for a device list of
    // 512 bytes or more, else 1.
    int RegisterClientDevices(SocketHandle socket, const PacketHeader& header, std::span<const uint8_t> data);

    ClientRecord* Find(SocketHandle socket);
    std::list<ClientRecord>::iterator begin() { return list_.records_.begin(); }
    std::list<ClientRecord>::iterator end() { return list_.records_.end(); }
    size_t size() const { return list_.records_.size(); }

   private:
    std::lock_guard<std::mutex> guard_;
    ClientList& list_;
  };

  explicit ClientList(int sendTimeoutMs = kClientSendTimeoutMs) : sendTimeoutMs_(sendTimeoutMs) {}

  // Takes the client-list lock.
  Locked Lock() { return Locked(*this); }

 private:
  const int sendTimeoutMs_;
  std::mutex lock_;
  std::list<ClientRecord> records_;  // a list, so a record stays where it is while others come and go
};

}  // namespace kestrune
