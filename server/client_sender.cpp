#include "server/client_sender.h"

#include <algorithm>
#include <system_error>

#include "net/packet_header.h"

namespace kestrune {
namespace {

// The longest the writer waits for the socket in one go before it looks at the time-out and its stop flag again.
constexpr int kWriterSliceMs = 20;

}  // namespace

std::optional<LatestOnlyKey> LatestOnlyKeyOf(std::span<const uint8_t> packet) {
  PacketHeader header;
  if (!DecodePacketHeader(packet, header)) return std::nullopt;
  if (header.dataType != DataType::Display && header.dataType != DataType::JpegFrame) return std::nullopt;
  return LatestOnlyKey{header.dataType, header.device};
}

ClientSender::ClientSender(SocketHandle socket, ClientSendLimits limits) : socket_(socket), limits_(limits) {
  SetNonBlocking(socket_, true);
  SetSendBufferSize(socket_, limits_.systemBufferBytes);
  try {
    writer_ = std::thread([this] { WriterLoop(); });
  } catch (const std::system_error&) {
    // Without a writer nothing queued would ever go out: the client is closed rather than half served.
    Close();
  }
}

ClientSender::~ClientSender() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

bool ClientSender::Send(std::span<const uint8_t> packet) { return Post(packet, false); }

bool ClientSender::SendLast(std::span<const uint8_t> packet) { return Post(packet, true); }

bool ClientSender::Post(std::span<const uint8_t> packet, bool last) {
  std::lock_guard<std::mutex> guard(lock_);
  if (closing_.load() || sealed_) return false;
  sealed_ = last;
  size_t sent = 0;
  if (queue_.empty()) {
    // The fast path: nothing waits, so the packet goes straight out as far as the socket takes it.
    const Progress progress = WriteSome(packet, sent);
    if (progress == Progress::AllSent) return true;
    if (progress == Progress::Failed) {
      CloseLocked();
      return false;
    }
  }
  QueueLocked(packet, sent);
  if (queuedBytes_ > limits_.queueLimitBytes) {
    CloseLocked();
    return false;
  }
  wake_.notify_one();
  return true;
}

void ClientSender::QueueLocked(std::span<const uint8_t> packet, size_t sent) {
  const std::optional<LatestOnlyKey> key = sent == 0 ? LatestOnlyKeyOf(packet) : std::nullopt;
  if (key) {
    // The newer state takes the waiting one's place; one already on the wire is finished instead.
    const auto older = std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& waiting) {
      return waiting.sent == 0 && waiting.key == key;
    });
    if (older != queue_.end()) {
      queuedBytes_ -= older->bytes.size();
      older->bytes.assign(packet.begin(), packet.end());
      older->queuedAt = Clock::now();
      queuedBytes_ += older->bytes.size();
      return;
    }
  }
  // A wait for the client starts now: the time-out counts from here until the client takes bytes again.
  if (queue_.empty()) lastProgress_ = Clock::now();
  Waiting& waiting = queue_.emplace_back();
  waiting.bytes.assign(packet.begin(), packet.end());
  waiting.sent = sent;
  waiting.key = key;
  waiting.queuedAt = Clock::now();
  queuedBytes_ += packet.size() - sent;
}

ClientSender::Progress ClientSender::WriteSome(std::span<const uint8_t> bytes, size_t& sent) {
  while (sent < bytes.size()) {
    const size_t left = bytes.size() - sent;
    const int chunk = left > (1u << 30) ? (1 << 30) : static_cast<int>(left);
    const int count = SendBytes(socket_, bytes.data() + sent, chunk);
    if (count < 0) return IsWouldBlockError(LastSocketError()) ? Progress::SocketFull : Progress::Failed;
    if (count == 0) return Progress::SocketFull;
    sent += static_cast<size_t>(count);
  }
  return Progress::AllSent;
}

ClientSender::Progress ClientSender::FlushLocked() {
  while (!queue_.empty()) {
    Waiting& front = queue_.front();
    const size_t before = front.sent;
    const Progress progress = WriteSome(front.bytes, front.sent);
    if (front.sent != before) lastProgress_ = Clock::now();
    queuedBytes_ -= front.sent - before;
    if (progress != Progress::AllSent) return progress;
    queue_.pop_front();
  }
  return Progress::AllSent;
}

void ClientSender::WriterLoop() {
  std::unique_lock<std::mutex> guard(lock_);
  while (true) {
    wake_.wait(guard, [this] { return stop_ || (!closing_.load() && !queue_.empty()); });
    if (stop_) return;
    const Progress progress = FlushLocked();
    if (progress == Progress::Failed) {
      CloseLocked();
      continue;
    }
    if (progress == Progress::AllSent) continue;
    // The client takes nothing more for now. It is stalled when its oldest packet has waited out the time-out,
    // or when it has taken no byte for that long (a waiting packet that is replaced again and again stays young).
    Clock::time_point since = lastProgress_;
    for (const Waiting& waiting : queue_) since = std::min(since, waiting.queuedAt);
    const auto left = std::chrono::milliseconds(limits_.timeoutMs) - (Clock::now() - since);
    if (left <= std::chrono::milliseconds(0)) {
      CloseLocked();
      continue;
    }
    const int waitMs = static_cast<int>(
        std::min<int64_t>(kWriterSliceMs, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    guard.unlock();
    WaitWritable(socket_, waitMs);
    guard.lock();
  }
}

void ClientSender::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  CloseLocked();
}

void ClientSender::CloseLocked() {
  if (!closing_.exchange(true)) ShutdownSocket(socket_);
  std::deque<Waiting>().swap(queue_);  // the memory goes with the client, not when the record does
  queuedBytes_ = 0;
}

bool ClientSender::IsIdle() const {
  std::lock_guard<std::mutex> guard(lock_);
  return closing_.load() || queue_.empty();
}

size_t ClientSender::QueuedBytes() const {
  std::lock_guard<std::mutex> guard(lock_);
  return queuedBytes_;
}

}  // namespace kestrune
