#pragma once
// The client registry: one record per connected mobile client, in the order of connection, behind the
// client-list lock.
//
// Every read or change of the records happens while the lock is held: the handlers that add, remove and register
// clients, and every walk of the fan-out, sends included. The display lock is taken only inside this lock, never
// the other way round.
//
// Sends go through each record's ClientSender (server/client_sender.h): a send hands the packet over and returns
// at once, so a walk never waits for a client, however slowly it reads.
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <set>
#include <span>
#include <vector>

#include "net/packet_header.h"
#include "net/socket_api.h"
#include "server/client_sender.h"

namespace kestrune {

// The registry's answer to a device list that is too long (the record keeps its new plane and no devices).
inline constexpr size_t kMaxDeviceListLength = 512;

class ClientRecord {
 public:
  ClientRecord(SocketHandle socket, ClientSendLimits limits) : socket(socket), sender_(socket, limits) {}
  ClientRecord(const ClientRecord&) = delete;
  ClientRecord& operator=(const ClientRecord&) = delete;

  // The client's connection; the key of the record. The record does not own it: the connection thread does, and
  // it removes the record before it closes the socket.
  const SocketHandle socket;
  // The plane the client registered; 0 when none.
  int32_t planeId = 0;
  // The device numbers the client registered.
  std::set<int32_t> devices;

  bool HasDevice(int32_t device) const { return devices.contains(device); }

  // Hands one whole packet to the client's sender; never waits for the client. False when the client is closing
  // or was closed by this packet.
  bool Send(std::span<const uint8_t> packet) { return sender_.Send(packet); }
  // The connection's last packet: nothing is sent after it.
  bool SendLast(std::span<const uint8_t> packet) { return sender_.SendLast(packet); }
  // True when every packet handed over has gone to the system (or the client is closing).
  bool IsIdle() const { return sender_.IsIdle(); }
  size_t QueuedBytes() const { return sender_.QueuedBytes(); }

  // Shuts the connection down; its connection thread then ends it. Nothing more is sent to it.
  void CloseConnection() { sender_.Close(); }
  bool IsClosing() const { return sender_.IsClosing(); }

  // Bytes of a packet that has not arrived whole yet. Used only by the client's own connection thread.
  std::vector<uint8_t> reassembly;

 private:
  ClientSender sender_;
};

class ClientList {
 public:
  // The records, seen while the client-list lock is held; the lock is released when this goes.
  class Locked {
   public:
    explicit Locked(ClientList& list) : guard_(list.lock_), list_(list) {}

    // Appends a record with the socket, plane 0 and no devices.
    ClientRecord& AddClient(SocketHandle socket);
    // Takes the first record with the socket, if any, out of the list. The caller lets the result go after it
    // has released the lock: ending a record waits for its writer.
    std::list<ClientRecord> TakeClient(SocketHandle socket);
    // True when no record has packets waiting to be sent.
    bool AllIdle() const;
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

  explicit ClientList(ClientSendLimits limits = {}) : limits_(limits) {}
  // A list whose clients have their own send time-out (tests use short ones).
  explicit ClientList(int sendTimeoutMs) : limits_{.timeoutMs = sendTimeoutMs} {}

  // Takes the client-list lock.
  Locked Lock() { return Locked(*this); }

 private:
  const ClientSendLimits limits_;
  std::mutex lock_;
  std::list<ClientRecord> records_;  // a list, so a record stays where it is while others come and go
};

}  // namespace kestrune
