#pragma once
// A simulated phone for the end-to-end tests: connects to a client server on 127.0.0.1, registers a plane and its
// displays, and collects every packet it receives, reassembled from the stream. Both builds; the GUI tests of
// the Windows program use it too.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/socket.h>
#endif
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/packet_header.h"
#include "net/socket_api.h"

namespace kestrune::testing {

using Bytes = std::vector<uint8_t>;

struct Packet {
  PacketHeader header;
  Bytes bytes;  // header and data, as received
};

// A phone: connects to the client server, registers a plane and its displays, and collects every packet.
class TestPhone {
 public:
  TestPhone(uint16_t tcpPort, bool reads = true) : reads_(reads) {
    socket_ = ConnectWithTimeout("127.0.0.1", tcpPort, 5);
    EXPECT_NE(socket_, kInvalidSocket);
    if (!reads_) LimitReceiveBuffer();
    if (reads_) reader_ = std::thread([this] { ReadLoop(); });
  }
  // Linux lets a receive buffer grow to tens of megabytes; a phone that never reads keeps a small one, so the
  // server's sends to it fill up and time out within seconds, also on a slow sanitizer build.
  void LimitReceiveBuffer() {
#ifndef _WIN32
    int bytes = 4096;
    setsockopt(static_cast<int>(socket_), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
#endif
  }

  ~TestPhone() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    CloseSocket(socket_);
  }

  // A registration: plane and device with the data '1', or device 999 with a device list.
  void Register(uint16_t plane, uint16_t device, const std::string& data = "1") {
    PacketHeader header;
    InitPacketHeader(header);
    header.source = Source::Client;
    header.dataType = DataType::Register;
    header.planeId = plane;
    header.device = device;
    header.dataLength = static_cast<uint32_t>(data.size());
    Bytes packet(kPacketHeaderSize);
    EncodePacketHeader(header, packet.data());
    packet.insert(packet.end(), data.begin(), data.end());
    EXPECT_TRUE(SendAll(socket_, packet.data(), packet.size()));
  }

  // Waits until a packet that the test accepts has arrived; returns it.
  std::optional<Packet> WaitFor(const std::function<bool(const Packet&)>& wanted, int waitMs = 15000) {
    std::unique_lock<std::mutex> guard(lock_);
    std::optional<Packet> found;
    changed_.wait_for(guard, std::chrono::milliseconds(waitMs), [&] {
      for (const Packet& packet : packets_) {
        if (wanted(packet)) {
          found = packet;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  std::vector<Packet> Packets() {
    std::lock_guard<std::mutex> guard(lock_);
    return packets_;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    packets_.clear();
  }
  size_t BytesReceived() const { return bytesReceived_.load(); }

 private:
  void ReadLoop() {
    Bytes pending;
    uint8_t buffer[65536];
    while (!stop_) {
      if (WaitReadable(socket_, 20) != WaitResult::Ready) continue;
      const int count = ReceiveBytes(socket_, buffer, sizeof buffer);
      if (count <= 0) return;
      bytesReceived_ += static_cast<size_t>(count);
      pending.insert(pending.end(), buffer, buffer + count);
      PacketHeader header;
      while (DecodePacketHeader(pending, header) && pending.size() - kPacketHeaderSize >= header.dataLength) {
        const size_t size = kPacketHeaderSize + header.dataLength;
        {
          std::lock_guard<std::mutex> guard(lock_);
          packets_.push_back({header, Bytes(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(size))});
        }
        changed_.notify_all();
        pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(size));
      }
    }
  }

  SocketHandle socket_ = kInvalidSocket;
  bool reads_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> bytesReceived_{0};
  std::thread reader_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Packet> packets_;
};

inline bool IsLinkStatus(const Packet& packet, char status) {
  return packet.header.dataType == DataType::LinkStatus && packet.bytes.size() == 29 && packet.bytes[28] == status;
}

}  // namespace kestrune::testing
