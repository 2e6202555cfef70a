#pragma once
// Test helpers for the socket servers: a handler that records every call as a line of text, a loopback UDP peer
// that plays the export script, a hand-driven clock and a port probe with a set answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/current_plane.h"
#include "net/monotonic_clock.h"
#include "net/network_handler.h"
#include "base/number_format.h"
#include "net/socket_api.h"
#include "net/udp_port_probe.h"

namespace kestrune::testing {

inline constexpr auto kEventWait = std::chrono::seconds(5);

// Records each handler call as text, e.g. "connected", "plane 2", "data type=4 plane=2 device=22 length=9 1.0,0.5,1".
// OnPlaneChanged stores the plane, as the program's handler does, so a repeated ping does not report it again.
class RecordingHandler : public INetworkHandler {
 public:
  explicit RecordingHandler(CurrentPlane& plane) : plane_(plane) {}

  // Runs inside OnDcsData before it records (tests block or slow the datagram thread with it).
  std::function<void()> whileHandlingData;
  std::atomic<int> dataResult{1};

  int OnDcsData(SocketHandle, const PacketHeader& header, uint8_t* data, int length, const Ipv4Endpoint&) override {
    if (whileHandlingData) whileHandlingData();
    // The data may be written right after its end.
    data[length] = 0;
    std::string text = "data type=";
    AppendInt(text, header.dataType);
    text += " plane=";
    AppendInt(text, header.planeId);
    text += " device=";
    AppendInt(text, header.device);
    text += " length=";
    AppendInt(text, length);
    if (std::memcmp(header.tag.data(), "dcsworld", 8) != 0 || header.versionMajor != 2 || header.versionMinor != 0 ||
        header.source != 1) {
      text += " BAD-HEADER";
    }
    text += ' ';
    text.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    Record(text);
    return dataResult.load();
  }
  int OnDcsConnected(SocketHandle clients) override { return Record(clients == kAllClients ? "connected" : "connected?"); }
  int OnDcsPaused(SocketHandle) override { return Record("paused"); }
  int OnDcsResumed(SocketHandle) override { return Record("resumed"); }
  int OnDcsDisconnected(SocketHandle) override { return Record("disconnected"); }
  int OnPlaneChanged(int plane) override {
    plane_.Exchange(plane);
    std::string text = "plane ";
    AppendInt(text, plane);
    return Record(text);
  }
  int OnClientAccepted(SocketHandle) override { return Record("client accepted"); }
  int OnClientData(SocketHandle, const uint8_t*, int) override { return Record("client data"); }
  int OnClientClosed(SocketHandle) override { return Record("client closed"); }

  // Waits until `count` calls were recorded in all; false on time-out.
  bool WaitForCount(size_t count) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, kEventWait, [&] { return events_.size() >= count; });
  }
  // Waits for an event that starts with `prefix`, then returns (and forgets) every event up to and including it.
  std::vector<std::string> TakeThrough(std::string_view prefix) {
    std::unique_lock<std::mutex> guard(lock_);
    size_t found = 0;
    const bool ok = changed_.wait_for(guard, kEventWait, [&] {
      for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].starts_with(prefix)) {
          found = i;
          return true;
        }
      }
      return false;
    });
    if (!ok) {
      ADD_FAILURE() << "no event starting with " << prefix;
      return std::move(events_);
    }
    std::vector<std::string> taken(events_.begin(), events_.begin() + static_cast<ptrdiff_t>(found) + 1);
    events_.erase(events_.begin(), events_.begin() + static_cast<ptrdiff_t>(found) + 1);
    return taken;
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> guard(lock_);
    return events_;
  }
  std::vector<std::string> TakeAll() {
    std::lock_guard<std::mutex> guard(lock_);
    return std::move(events_);
  }

 private:
  int Record(std::string text) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      events_.push_back(std::move(text));
    }
    changed_.notify_all();
    return 1;
  }

  CurrentPlane& plane_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

// A UDP socket on 127.0.0.1 with a port of the system's choice: the export script's side of the link.
class ScriptPeer {
 public:
  ScriptPeer() {
    socket_ = CreateUdpSocket();
    EXPECT_NE(socket_, kInvalidSocket);
    EXPECT_EQ(BindSocket(socket_, {kLoopbackAddress, 0}), 0);
  }
  ~ScriptPeer() { CloseSocketPlain(socket_); }
  ScriptPeer(const ScriptPeer&) = delete;
  ScriptPeer& operator=(const ScriptPeer&) = delete;

  void Send(std::string_view line, uint16_t port) {
    const int sent = SendDatagram(socket_, reinterpret_cast<const uint8_t*>(line.data()),
                                  static_cast<int>(line.size()), {kLoopbackAddress, port});
    EXPECT_EQ(sent, static_cast<int>(line.size()));
  }
  // The next datagram, or nothing within the wait.
  std::optional<std::string> Receive(int waitMs = 5000) {
    if (WaitReadable(socket_, waitMs) != WaitResult::Ready) return std::nullopt;
    std::vector<uint8_t> buffer(65536);
    Ipv4Endpoint from;
    const int count = ReceiveDatagram(socket_, buffer.data(), static_cast<int>(buffer.size()), from);
    if (count < 0) return std::nullopt;
    return std::string(buffer.begin(), buffer.begin() + count);
  }
  uint16_t Port() const { return LocalEndpoint(socket_).value_or(Ipv4Endpoint{}).port; }
  void Close() { CloseSocketPlain(socket_); }

 private:
  SocketHandle socket_ = kInvalidSocket;
};

class FakeClock final : public IMonotonicClock {
 public:
  int64_t NowMs() const override { return now_.load(); }
  void Advance(int64_t ms) { now_ += ms; }

 private:
  std::atomic<int64_t> now_{1'000'000};
};

// Answers every question with the shared flag `open`.
class FakePortProbe final : public IUdpPortProbe {
 public:
  explicit FakePortProbe(std::shared_ptr<std::atomic<bool>> open) : open_(std::move(open)) {}
  bool IsUdpPortOpen(uint16_t) override { return open_->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> open_;
};

}  // namespace kestrune::testing
