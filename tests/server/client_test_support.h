#pragma once
// Test helpers for the client server: a mobile client over loopback, client packets built field by field, a
// recording virtual joystick and a host that forwards the client handlers to a ClientRegistry.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/client_registry.h"
#include "net/network_handler.h"
#include "net/packet_header.h"
#include "net/socket_api.h"
#include "vjoy/joystick.h"

namespace kestrune::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// One client packet: header fields in order, then the data. The length is the data's unless given.
inline Bytes ClientPacket(uint32_t type, uint16_t plane, uint16_t device, const Bytes& data,
                          uint32_t source = Source::Client, std::optional<uint32_t> length = std::nullopt,
                          const char* tag = "dcsworld", uint16_t major = 2) {
  PacketHeader header;
  std::memcpy(header.tag.data(), tag, 8);
  header.versionMajor = major;
  header.versionMinor = 0;
  header.source = source;
  header.dataType = type;
  header.planeId = plane;
  header.device = device;
  header.dataLength = length.value_or(static_cast<uint32_t>(data.size()));
  Bytes packet(kPacketHeaderSize);
  EncodePacketHeader(header, packet.data());
  packet.insert(packet.end(), data.begin(), data.end());
  return packet;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A mobile client's connection on 127.0.0.1.
class TestClient {
 public:
  explicit TestClient(uint16_t port) : socket_(ConnectWithTimeout("127.0.0.1", port, 5)) {
    EXPECT_NE(socket_, kInvalidSocket);
  }
  ~TestClient() { CloseSocket(socket_); }
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  void Write(const Bytes& bytes) { EXPECT_TRUE(SendAll(socket_, bytes.data(), bytes.size())); }
  // Whatever arrives within the wait, read until `count` bytes are in or the wait ends.
  Bytes Read(size_t count, int waitMs = 5000) {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || WaitReadable(socket_, static_cast<int>(left.count())) != WaitResult::Ready) break;
      uint8_t buffer[4096];
      const int n = ReceiveBytes(socket_, buffer, static_cast<int>(std::min(sizeof buffer, count - got.size())));
      if (n <= 0) break;
      got.insert(got.end(), buffer, buffer + n);
    }
    return got;
  }
  bool HasData(int waitMs) { return WaitReadable(socket_, waitMs) == WaitResult::Ready; }
  // True when the server ends the connection within the wait (a read gives 0 or an error).
  bool WaitClosedByServer(int waitMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (WaitReadable(socket_, 50) != WaitResult::Ready) continue;
      uint8_t buffer[512];
      if (ReceiveBytes(socket_, buffer, sizeof buffer) <= 0) return true;
    }
    return false;
  }
  SocketHandle Socket() const { return socket_; }

 private:
  SocketHandle socket_;
};

// Records what the registry hands the virtual joystick.
class RecordingJoystick final : public IJoystick {
 public:
  std::atomic<bool> ready{true};
  bool IsReady() const override { return ready.load(); }
  void Apply(std::span<const uint8_t> data) override {
    std::lock_guard<std::mutex> guard(lock_);
    applied_.emplace_back(data.begin(), data.end());
  }
  std::vector<Bytes> TakeApplied() {
    std::lock_guard<std::mutex> guard(lock_);
    return std::move(applied_);
  }

 private:
  std::mutex lock_;
  std::vector<Bytes> applied_;
};

// The owner of the servers: forwards the client handlers to the registry and counts what happened.
class ClientHost final : public INetworkHandler {
 public:
  ClientRegistry* registry = nullptr;

  int OnDcsData(SocketHandle, const PacketHeader&, uint8_t*, int, const Ipv4Endpoint&) override { return 1; }
  int OnDcsConnected(SocketHandle) override { return 1; }
  int OnDcsPaused(SocketHandle) override { return 1; }
  int OnDcsResumed(SocketHandle) override { return 1; }
  int OnDcsDisconnected(SocketHandle) override { return 1; }
  int OnPlaneChanged(int) override { return 1; }
  int OnClientAccepted(SocketHandle client) override {
    const int result = registry ? registry->OnClientAccepted(client) : 1;
    Count(accepted_);
    return result;
  }
  int OnClientData(SocketHandle client, const uint8_t* data, int length) override {
    const int result = registry ? registry->OnClientData(client, data, length) : 1;
    Count(reads_);
    return result;
  }
  int OnClientClosed(SocketHandle client) override {
    const int result = registry ? registry->OnClientClosed(client) : 0;
    Count(closed_);
    return result;
  }

  bool WaitClosed(int count) { return WaitFor(closed_, count); }
  bool WaitAccepted(int count) { return WaitFor(accepted_, count); }
  int Closed() { return Get(closed_); }
  int Reads() { return Get(reads_); }

 private:
  void Count(int& counter) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      ++counter;
    }
    changed_.notify_all();
  }
  int Get(int& counter) {
    std::lock_guard<std::mutex> guard(lock_);
    return counter;
  }
  bool WaitFor(int& counter, int count) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(5), [&] { return counter >= count; });
  }

  std::mutex lock_;
  std::condition_variable changed_;
  int accepted_ = 0;
  int reads_ = 0;
  int closed_ = 0;
};

}  // namespace kestrune::testing
