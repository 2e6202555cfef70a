#pragma once
// The simulated phone of the tests: connects to a client server on 127.0.0.1, registers a plane and its displays,
// and collects every packet it receives. The packets are framed by the phone library's own stream reassembly; a
// bad header fails the test at once and ends the reading. Both builds; the GUI tests of the Windows program use it
// too.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/socket.h>
#endif
#include <algorithm>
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
#include "tools/client/phone.h"

namespace kestrune::testing {

using Bytes = std::vector<uint8_t>;

struct Packet {
  PacketHeader header;
  Bytes bytes;  // header and data, as received
  std::chrono::steady_clock::time_point at{};  // when its last byte was read
};

// How a phone reads. By default all that has arrived, at once. A phone on a slow network reads every 10 ms what
// its rate allows since the last read, through a small receive buffer, so the server's sends to it back up. Its
// rate holds also when the machine is busy and a read comes late: the late read takes what the wait allowed, up to
// a quarter of a second's worth.
struct ReadPace {
  int bytesPerSecond = 0;      // 0: all that has arrived, at once
  int receiveBufferBytes = 0;  // 0: the system's own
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
  TestPhone(uint16_t tcpPort, ReadPace pace) : reads_(true), pace_(pace) {
    socket_ = ConnectWithTimeout("127.0.0.1", tcpPort, 5);
    EXPECT_NE(socket_, kInvalidSocket);
    if (pace_.receiveBufferBytes > 0) SetReceiveBufferSize(socket_, pace_.receiveBufferBytes);
    reader_ = std::thread([this] { ReadLoop(); });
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
    const Bytes packet = phone::MakeClientPacket(DataType::Register, plane, device, data);
    EXPECT_TRUE(SendAll(socket_, packet.data(), packet.size()));
  }

  // Waits until a packet that the test accepts has arrived; returns it. Nothing once the stream went bad.
  std::optional<Packet> WaitFor(const std::function<bool(const Packet&)>& wanted, int waitMs = 15000) {
    std::unique_lock<std::mutex> guard(lock_);
    std::optional<Packet> found;
    changed_.wait_for(guard, std::chrono::milliseconds(waitMs), [&] {
      if (bad_) return true;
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
  // Waits until the server has ended the connection (the phone read its end); false when it did not within the
  // wait.
  bool WaitEnded(int waitMs = 15000) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(waitMs), [this] { return ended_; });
  }

 private:
  void ReadLoop() {
    phone::PacketStream stream;
    uint8_t buffer[65536];
    PacketHeader header;
    Bytes bytes;
    double allowed = 0;  // bytes the pace allows now
    auto lastRead = std::chrono::steady_clock::now();
    while (!stop_) {
      int capacity = sizeof buffer;
      if (pace_.bytesPerSecond > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = std::chrono::steady_clock::now();
        allowed = std::min(allowed + pace_.bytesPerSecond * std::chrono::duration<double>(now - lastRead).count(),
                           pace_.bytesPerSecond / 4.0);
        lastRead = now;
        capacity = std::min(capacity, static_cast<int>(allowed));
        if (capacity <= 0) continue;
      }
      if (WaitReadable(socket_, 20) != WaitResult::Ready) continue;
      const int count = ReceiveBytes(socket_, buffer, capacity);
      if (count <= 0) {
        std::lock_guard<std::mutex> guard(lock_);
        ended_ = true;
        changed_.notify_all();
        return;
      }
      bytesReceived_ += static_cast<size_t>(count);
      allowed -= count;
      stream.Append(std::span<const uint8_t>(buffer, static_cast<size_t>(count)));
      for (phone::PacketStream::Next next; (next = stream.Take(header, bytes)) != phone::PacketStream::Next::NeedMore;) {
        if (next == phone::PacketStream::Next::Bad) {
          ADD_FAILURE() << "the server sent a packet with a bad header";
          std::lock_guard<std::mutex> guard(lock_);
          bad_ = true;
          changed_.notify_all();
          return;
        }
        {
          std::lock_guard<std::mutex> guard(lock_);
          packets_.push_back({header, bytes, std::chrono::steady_clock::now()});
        }
        changed_.notify_all();
      }
    }
  }

  SocketHandle socket_ = kInvalidSocket;
  bool reads_;
  ReadPace pace_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> bytesReceived_{0};
  std::thread reader_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Packet> packets_;
  bool bad_ = false;    // guarded by lock_
  bool ended_ = false;  // guarded by lock_
};

inline bool IsLinkStatus(const Packet& packet, char status) {
  return packet.header.dataType == DataType::LinkStatus && packet.bytes.size() == 29 && packet.bytes[28] == status;
}

}  // namespace kestrune::testing
