#pragma once
// ClientSender: the one way a packet leaves the server for a mobile client, and the rules it follows.
//
// A producer (the display fan-out on the simulator link's thread, the capture tick, the registry answering a
// registration, the link-status sends, shutdown) hands over a whole packet and returns at once; it never waits
// for the client:
//   - While nothing waits for the client, the packet is written straight away with a send that never blocks.
//     Whatever the socket does not take at once is queued, and the client's own writer thread sends it as the
//     client drains. A packet that is partly on the wire is always finished first, so every packet arrives whole
//     and in the order it was made.
//   - A packet that only shows the newest state (a display screen or list of a device, a capture frame of a
//     viewport) takes the place of a waiting packet of the same kind for the same device that has not started
//     yet. A slow client thus receives the newest screens and frames, never a backlog. Every other packet (link
//     status, values, registration answers, the closing packet) is kept.
//   - The queue is bounded in bytes. A client whose queue would grow beyond the bound, whose oldest waiting packet
//     has waited longer than the send time-out, which has taken no byte for that long, or whose send fails, is
//     closed: its connection is shut down (its connection thread sees the peer gone and ends it), its queue is
//     freed, and nothing more is sent to it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "net/socket_api.h"

namespace kestrune {

// The longest a queued packet may wait for a client before the client is closed.
inline constexpr int kClientSendTimeoutMs = 2000;
// The most bytes that may wait for one client: room for a few capture frames besides the screens and values.
inline constexpr size_t kClientQueueLimitBytes = 4u << 20;

// What makes two packets stand for the same newest state: the data type and the device (for a frame, its
// viewport's device). Nothing for packets that are never replaced.
struct LatestOnlyKey {
  uint32_t dataType = 0;
  uint16_t device = 0;
  friend bool operator==(const LatestOnlyKey&, const LatestOnlyKey&) = default;
};
std::optional<LatestOnlyKey> LatestOnlyKeyOf(std::span<const uint8_t> packet);

// The system's own send buffer for a client. Kept small, so that what a slow client has not taken waits in the
// queue, where a newer screen or frame replaces it, rather than in the system as a backlog of old ones. It is
// still more than a local network needs in flight.
inline constexpr int kClientSystemSendBufferBytes = 64 * 1024;

struct ClientSendLimits {
  int timeoutMs = kClientSendTimeoutMs;
  size_t queueLimitBytes = kClientQueueLimitBytes;
  int systemBufferBytes = kClientSystemSendBufferBytes;
};

class ClientSender {
 public:
  // Puts the socket into non-blocking mode, sets its system send buffer and starts the writer. The sender does not own the socket; its owner
  // destroys the sender before it closes the socket.
  ClientSender(SocketHandle socket, ClientSendLimits limits);
  ~ClientSender();
  ClientSender(const ClientSender&) = delete;
  ClientSender& operator=(const ClientSender&) = delete;

  // Hands one whole packet over. False when the client is closing, was closed by this packet (a failed send, a
  // full queue), or has been given its last packet.
  bool Send(std::span<const uint8_t> packet);
  // The same for the connection's last packet (the closing packet): nothing is accepted after it.
  bool SendLast(std::span<const uint8_t> packet);

  // Shuts the connection down and frees the queue. Nothing more is sent.
  void Close();
  bool IsClosing() const { return closing_.load(); }
  // True when nothing waits to be sent: every packet handed over is with the system, or the client is closing.
  bool IsIdle() const;
  // The bytes that wait to be sent.
  size_t QueuedBytes() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Waiting {
    std::vector<uint8_t> bytes;
    size_t sent = 0;  // bytes already on the wire; such a packet is finished before anything else
    std::optional<LatestOnlyKey> key;
    Clock::time_point queuedAt;  // when this packet was handed over (a replacement brings its own time)
  };
  enum class Progress { AllSent, SocketFull, Failed };

  bool Post(std::span<const uint8_t> packet, bool last);
  // Writes from bytes[sent] on, as far as the socket takes them without waiting; advances sent.
  Progress WriteSome(std::span<const uint8_t> bytes, size_t& sent);
  Progress FlushLocked();
  void QueueLocked(std::span<const uint8_t> packet, size_t sent);
  void CloseLocked();
  void WriterLoop();

  const SocketHandle socket_;
  const ClientSendLimits limits_;

  mutable std::mutex lock_;
  std::condition_variable wake_;  // the writer: something to send, or stop
  std::deque<Waiting> queue_;     // guarded by lock_
  size_t queuedBytes_ = 0;        // unsent bytes in queue_, guarded by lock_
  Clock::time_point lastProgress_;  // the client last took bytes, or the wait began; guarded by lock_
  bool sealed_ = false;           // the last packet was handed over; guarded by lock_
  bool stop_ = false;             // guarded by lock_
  std::atomic<bool> closing_{false};
  std::thread writer_;
};

}  // namespace kestrune
