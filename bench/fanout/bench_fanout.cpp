// Latency of the main road over loopback: one script datagram in, the packet out at the registered phones.
// Each sample sends one line from a script socket to the server core's UdpServer and waits until every phone has
// read its whole packet. The same run measures the loopback UDP round trip (send, echo, receive) for comparison,
// and BM_ExportPathVsFloor sets the road of a CDU export against the floor of the system calls it needs: a UDP send
// and receive of the same line, then a TCP send and receive of the 508-byte packet for each phone, all in one thread.
// Reported as counters: p50 and p99 in microseconds, for the first and for the last phone.
// BM_FastPhoneBesideSlowPhone measures what a slow phone costs a fast one: the fast phone's screen latency (p50,
// p99) and frame rate, alone and beside a phone that reads a few hundred KB a second, with the ratios of the two.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "capture/capture_stream.h"
#include "capture/client_list_recipients.h"
#include "indication/display_lock.h"
#include "base/number_format.h"
#include "server/server_core.h"
#include "support/script_lines.h"

namespace kestrune {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPhones = 8;
constexpr int kSamples = 400;

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const size_t at = std::min(samples.size() - 1, static_cast<size_t>(fraction * static_cast<double>(samples.size())));
  return samples[at];
}

// Reads `count` bytes from a phone socket. The phones read the way the floor reads, with a plain blocking receive
// (bounded by the socket's receive time-out), so that the comparison measures the server and not the reader.
bool ReadExactly(SocketHandle socket, size_t count) {
  uint8_t buffer[4096];
  while (count > 0) {
    const int got = ReceiveBytes(socket, buffer, static_cast<int>(std::min(count, sizeof buffer)));
    if (got <= 0) return false;
    count -= static_cast<size_t>(got);
  }
  return true;
}

void SendLine(SocketHandle socket, const std::string& line, uint16_t port) {
  SendDatagram(socket, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()),
               {kLoopbackAddress, port});
}

// The server core with `phoneCount` phones registered for the plane and device (with the registration's data: "1"
// for the device alone, or a device list with device 999), the script connected and the plane current.
struct Road {
  Road(int plane, int device, int phoneCount = kPhones, const std::string& registration = "1") {
    InitWinsock();
    InitDisplayLock();
    ServerCoreOptions options;
    options.tcpBindAddress = kLoopbackAddress;
    options.runTimers = false;
    core = std::make_unique<ServerCore>(std::move(options));
    ok = core->Start();
    udpPort = core->UdpPort();  // asked once: the question is a system call of its own
    script = CreateUdpSocket();
    BindSocket(script, {kLoopbackAddress, 0});
    for (int i = 0; i < phoneCount; ++i) {
      phones.push_back(ConnectWithTimeout("127.0.0.1", core->TcpPort(), 5));
      SetReceiveTimeout(phones.back(), 5000);
      PacketHeader header;
      InitPacketHeader(header);
      header.source = Source::Client;
      header.dataType = DataType::Register;
      header.planeId = static_cast<uint16_t>(plane);
      header.device = static_cast<uint16_t>(device);
      header.dataLength = static_cast<uint32_t>(registration.size());
      std::vector<uint8_t> packet(kPacketHeaderSize);
      EncodePacketHeader(header, packet.data());
      packet.insert(packet.end(), registration.begin(), registration.end());
      SendAll(phones.back(), packet.data(), packet.size());
    }
    std::string ping = "dcsworld,2,0,1,8,";
    AppendInt(ping, plane);
    ping += ",0,0";
    SendLine(script, ping, udpPort);
    // The connection and the plane change send lines to the script and status bytes to the phones.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    core->Udp().SetLinkState(LinkState::Sending);
    Drain();
  }
  ~Road() {
    for (SocketHandle& phone : phones) CloseSocket(phone);
    CloseSocketPlain(script);
    core.reset();
  }
  void Drain() {
    uint8_t buffer[65536];
    for (SocketHandle phone : phones) {
      while (WaitReadable(phone, 50) == WaitResult::Ready && ReceiveBytes(phone, buffer, sizeof buffer) > 0) {
      }
    }
    Ipv4Endpoint from;
    while (WaitReadable(script, 0) == WaitResult::Ready && ReceiveDatagram(script, buffer, sizeof buffer, from) >= 0) {
    }
  }

  // One sample: microseconds until the first and until the last phone has read the whole packet.
  bool Sample(const std::string& line, size_t packetSize, double& first, double& last) {
    const auto start = Clock::now();
    SendLine(script, line, udpPort);
    for (size_t i = 0; i < phones.size(); ++i) {
      if (!ReadExactly(phones[i], packetSize)) return false;
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      if (i == 0) first = us;
      last = us;
    }
    return true;
  }

  std::unique_ptr<ServerCore> core;
  uint16_t udpPort = 0;
  SocketHandle script = kInvalidSocket;
  std::vector<SocketHandle> phones;
  bool ok = false;
};

void Report(benchmark::State& state, const std::vector<double>& first, const std::vector<double>& last) {
  state.counters["first_p50_us"] = Percentile(first, 0.50);
  state.counters["first_p99_us"] = Percentile(first, 0.99);
  state.counters["last_p50_us"] = Percentile(last, 0.50);
  state.counters["last_p99_us"] = Percentile(last, 0.99);
}

void RunRoad(benchmark::State& state, int plane, int device, const std::string& data, size_t packetSize) {
  Road road(plane, device);
  if (!road.ok) {
    state.SkipWithError("the servers did not start");
    return;
  }
  const std::string line = testing::DcsLine(data.size() < 100 ? 4 : 2, plane, device, data);
  std::vector<double> first, last;
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      double f = 0, l = 0;
      if (!road.Sample(line, packetSize, f, l)) {
        state.SkipWithError("a phone missed its packet");
        return;
      }
      first.push_back(f);
      last.push_back(l);
    }
  }
  Report(state, first, last);
}

// An A-10C CDU export: each of the 8 phones gets its own render, 508 bytes.
void BM_CduExportTo8Phones(benchmark::State& state) {
  const std::string page =
      testing::ReadTextFile(std::string(KESTRUNE_SOURCE_DIR) + "/tools/simcockpit/displays/a10c_cdu_waypt.txt");
  RunRoad(state, 2, 3, page, kScreenPacketSize);
}

// A values line of the A-10C: forwarded as it came.
void BM_ValuesTo8Phones(benchmark::State& state) {
  const std::string values = "0.7,0.6,1,0";
  RunRoad(state, 2, 22, values, kPacketHeaderSize + values.size());
}

// The loopback UDP round trip: a datagram to an echo thread and back.
void BM_LoopbackRoundTrip(benchmark::State& state) {
  InitWinsock();
  SocketHandle near = CreateUdpSocket();
  SocketHandle far = CreateUdpSocket();
  BindSocket(near, {kLoopbackAddress, 0});
  BindSocket(far, {kLoopbackAddress, 0});
  const Ipv4Endpoint farEnd = LocalEndpoint(far).value_or(Ipv4Endpoint{});
  std::atomic<bool> stop{false};
  std::thread echo([&] {
    uint8_t buffer[2048];
    while (!stop) {
      if (WaitReadable(far, 20) != WaitResult::Ready) continue;
      Ipv4Endpoint from;
      const int count = ReceiveDatagram(far, buffer, sizeof buffer, from);
      if (count > 0) SendDatagram(far, buffer, count, from);
    }
  });
  const std::string line = "dcsworld,2,0,1,4,2,22,11,0.7,0.6,1,0";
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      uint8_t buffer[2048];
      const auto start = Clock::now();
      SendDatagram(near, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()), farEnd);
      Ipv4Endpoint from;
      if (WaitReadable(near, 5000) != WaitResult::Ready) break;
      ReceiveDatagram(near, buffer, sizeof buffer, from);
      samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  stop = true;
  echo.join();
  CloseSocketPlain(near);
  CloseSocketPlain(far);
  state.counters["p50_us"] = Percentile(samples, 0.50);
  state.counters["p99_us"] = Percentile(samples, 0.99);
}

// The system calls of the road made in one thread, with nothing in between: the script line sent and received over
// UDP, then the 508-byte packet sent and received over each of `pairCount` connected TCP pairs in turn. With more
// than one pair its first and last times are what serial sends alone cost this machine, without the server.
class SyscallFloor {
 public:
  explicit SyscallFloor(int pairCount) {
    InitWinsock();
    from_ = CreateUdpSocket();
    to_ = CreateUdpSocket();
    BindSocket(from_, {kLoopbackAddress, 0});
    BindSocket(to_, {kLoopbackAddress, 0});
    toEnd_ = LocalEndpoint(to_).value_or(Ipv4Endpoint{});
    // A lost datagram or packet ends the sample as a failure instead of hanging it.
    SetReceiveTimeout(to_, 5000);
    SocketHandle listening = CreateTcpSocket();
    BindSocket(listening, {kLoopbackAddress, 0});
    ListenSocket(listening, pairCount);
    const uint16_t port = LocalEndpoint(listening).value_or(Ipv4Endpoint{}).port;
    for (int i = 0; i < pairCount; ++i) {
      Pair pair;
      pair.phone = ConnectWithTimeout("127.0.0.1", port, 5);
      if (WaitReadable(listening, 5000) == WaitResult::Ready) pair.server = AcceptSocket(listening);
      SetReceiveTimeout(pair.phone, 5000);
      pairs_.push_back(pair);
    }
    CloseSocket(listening);
  }
  ~SyscallFloor() {
    CloseSocketPlain(from_);
    CloseSocketPlain(to_);
    for (Pair& pair : pairs_) {
      CloseSocket(pair.phone);
      CloseSocket(pair.server);
    }
  }
  bool ok() const {
    return std::all_of(pairs_.begin(), pairs_.end(),
                       [](const Pair& pair) { return pair.server != kInvalidSocket && pair.phone != kInvalidSocket; });
  }

  // One sample: microseconds until the first and until the last pair has its packet; false when a call failed.
  bool Sample(const std::string& line, size_t packetSize, double& first, double& last) {
    const auto start = Clock::now();
    if (SendDatagram(from_, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()), toEnd_) < 0) {
      return false;
    }
    Ipv4Endpoint sender;
    if (ReceiveDatagram(to_, datagram_.data(), static_cast<int>(datagram_.size()), sender) < 0) return false;
    for (size_t i = 0; i < pairs_.size(); ++i) {
      const int size = static_cast<int>(packetSize);
      if (SendBytes(pairs_[i].server, packet_.data(), size) != size) return false;
      if (!ReadExactly(pairs_[i].phone, packetSize)) return false;
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      if (i == 0) first = us;
      last = us;
    }
    return true;
  }

 private:
  struct Pair {
    SocketHandle server = kInvalidSocket;
    SocketHandle phone = kInvalidSocket;
  };
  SocketHandle from_ = kInvalidSocket;
  SocketHandle to_ = kInvalidSocket;
  Ipv4Endpoint toEnd_;
  std::vector<Pair> pairs_;
  std::vector<uint8_t> datagram_ = std::vector<uint8_t>(65536);
  std::vector<uint8_t> packet_ = std::vector<uint8_t>(4096);
};

// The A-10C CDU export of the simulated cockpit through the real ServerCore to state.range(0) phones, its samples
// taken in turn with the floor's (as many TCP pairs as phones), so both see the same machine.
void BM_ExportPathVsFloor(benchmark::State& state) {
  const int phoneCount = static_cast<int>(state.range(0));
  const std::string page =
      testing::ReadTextFile(std::string(KESTRUNE_SOURCE_DIR) + "/tools/simcockpit/displays/a10c_cdu_waypt.txt");
  Road road(2, 3, phoneCount);
  SyscallFloor floor(phoneCount);
  if (!road.ok || !floor.ok()) {
    state.SkipWithError("the sockets did not start");
    return;
  }
  const std::string line = testing::DcsLine(2, 2, 3, page);
  std::vector<double> floorFirst, floorLast, first, last;
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      double ff = 0, fl = 0, f = 0, l = 0;
      if (!floor.Sample(line, kScreenPacketSize, ff, fl) || !road.Sample(line, kScreenPacketSize, f, l)) {
        state.SkipWithError("a packet went missing");
        return;
      }
      floorFirst.push_back(ff);
      floorLast.push_back(fl);
      first.push_back(f);
      last.push_back(l);
    }
  }
  const double floorP50 = Percentile(floorFirst, 0.50);
  const double floorP99 = Percentile(floorFirst, 0.99);
  state.counters["floor_p50_us"] = floorP50;
  state.counters["floor_p99_us"] = floorP99;
  Report(state, first, last);
  state.counters["ratio_p50"] = Percentile(first, 0.50) / floorP50;
  state.counters["ratio_p99"] = Percentile(first, 0.99) / floorP99;
  if (phoneCount > 1) {
    state.counters["last_vs_first_p50"] = Percentile(last, 0.50) / Percentile(first, 0.50);
    state.counters["floor_last_p50_us"] = Percentile(floorLast, 0.50);
    state.counters["floor_last_vs_first_p50"] = Percentile(floorLast, 0.50) / floorP50;
  }
}

// --- A fast phone beside a slow one -------------------------------------------------------------------------------
// The F/A-18C up-front controller export (plane 1, device 6) every 20 ms over the simulator link, each carrying its
// sequence number as the scratchpad text, and capture frames of both viewports at 30 a second handed to the client
// list as the capture tick hands them. Phones register "d6,m1,m2". The fast phone reads at full speed; the slow
// phone has a small receive buffer and reads 4 KB every 10 ms: at most 400 KB a second, against 3 to 5 MB a second
// made.

constexpr int kFa18c = 1;
constexpr int kUfcDevice = 6;
constexpr auto kExportInterval = std::chrono::milliseconds(20);
constexpr auto kFrameInterval = std::chrono::microseconds(1000000 / 30);
constexpr auto kSettle = std::chrono::milliseconds(500);     // frames flow before the first timed export
constexpr auto kMeasured = std::chrono::seconds(10);         // exports sent (500), frames counted
constexpr auto kLastWait = std::chrono::milliseconds(1000);  // the longest wait for the last export to arrive
constexpr int kSlowReceiveBuffer = 64 * 1024;
constexpr int kSlowChunk = 4096;
constexpr auto kSlowPause = std::chrono::milliseconds(10);

std::string UfcExport(int sequence) {
  std::string text = "-----------------------------------------\nUFC_ScratchPadNumberDisplay\n";
  AppendInt(text, sequence);
  return text + "\n";
}

// Frames of the sizes an MFCD half's JPEG has, 48 to 85 KB, one packet per size and device, as the tick builds them.
std::vector<std::vector<uint8_t>> FramePackets(uint16_t device) {
  std::vector<std::vector<uint8_t>> packets;
  for (size_t kb : {48, 61, 85, 55, 72, 66, 79, 52}) {
    std::vector<uint8_t> jpeg(kb * 1024);
    for (size_t i = 0; i < jpeg.size(); ++i) jpeg[i] = static_cast<uint8_t>(i * 131 + kb);
    packets.push_back(BuildFramePacket(device, jpeg));
  }
  return packets;
}

// Reads a phone socket at full speed and notes when each list of the device and each frame was read whole.
class FastReader {
 public:
  struct Screen {
    Clock::time_point at;
    int sequence;
  };

  explicit FastReader(SocketHandle socket) : socket_(socket), thread_([this] { Loop(); }) {}
  ~FastReader() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int Newest() const { return newest_.load(); }
  // Read once Stop has returned.
  const std::vector<Screen>& Screens() const { return screens_; }
  const std::vector<Clock::time_point>& Frames() const { return frames_; }

 private:
  void Loop() {
    std::vector<uint8_t> buffer(65536);
    while (!stop_) {
      if (WaitReadable(socket_, 20) != WaitResult::Ready) continue;
      const int count = ReceiveBytes(socket_, buffer.data(), static_cast<int>(buffer.size()));
      if (count <= 0) return;
      pending_.insert(pending_.end(), buffer.begin(), buffer.begin() + count);
      TakePackets(Clock::now());
    }
  }
  void TakePackets(Clock::time_point now) {
    size_t at = 0;
    PacketHeader header;
    while (DecodePacketHeader(std::span<const uint8_t>(pending_).subspan(at), header) &&
           pending_.size() - at >= kPacketHeaderSize + header.dataLength) {
      const uint8_t* data = pending_.data() + at + kPacketHeaderSize;
      if (header.dataType == DataType::JpegFrame) {
        frames_.push_back(now);
      } else if (header.dataType == DataType::Display && header.device == kUfcDevice) {
        // "UFC_ScratchPadNumberDisplay,<sequence>", perhaps with a closing zero.
        const std::string text(reinterpret_cast<const char*>(data), header.dataLength);
        const size_t comma = text.rfind(',');
        if (comma != std::string::npos) {
          const int sequence = std::atoi(text.c_str() + comma + 1);
          screens_.push_back({now, sequence});
          newest_ = std::max(newest_.load(), sequence);
        }
      }
      at += kPacketHeaderSize + header.dataLength;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
  }

  const SocketHandle socket_;
  std::atomic<bool> stop_{false};
  std::atomic<int> newest_{0};
  std::vector<uint8_t> pending_;
  std::vector<Screen> screens_;
  std::vector<Clock::time_point> frames_;
  std::thread thread_;
};

// Reads a few KB at a time with a pause in between, through a small receive buffer.
class SlowReader {
 public:
  explicit SlowReader(SocketHandle socket) : socket_(socket) {
    // Linux only (the bench build): a plain socket option, so the benchmark also builds where the socket layer has
    // no call for it.
    int bytes = kSlowReceiveBuffer;
    setsockopt(static_cast<int>(socket_), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    thread_ = std::thread([this] { Loop(); });
  }
  ~SlowReader() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  size_t Bytes() const { return bytes_.load(); }
  bool Ended() const { return ended_.load(); }

 private:
  void Loop() {
    uint8_t buffer[kSlowChunk];
    while (!stop_) {
      std::this_thread::sleep_for(kSlowPause);
      if (WaitReadable(socket_, 0) != WaitResult::Ready) continue;
      const int count = ReceiveBytes(socket_, buffer, sizeof buffer);
      if (count <= 0) {
        ended_ = true;
        return;
      }
      bytes_ += static_cast<size_t>(count);
    }
  }

  const SocketHandle socket_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  std::atomic<size_t> bytes_{0};
  std::thread thread_;
};

struct FastPhoneFigures {
  double p50Us = 0;
  double p99Us = 0;
  double framesPerSecond = 0;  // per viewport
  double madePerSecond = 0;    // frames the tick handed over, per viewport
  int lost = 0;                // exports whose screen, or a newer one, did not arrive within the last wait
  int replaced = 0;            // exports whose own screen never came, a newer one in its place
  double slowKbPerSecond = 0;
  bool slowEnded = false;
};

// One variant: the fast phone alone, or with the slow phone beside it.
bool RunFastPhone(bool withSlowPhone, FastPhoneFigures& figures, std::string& error) {
  Road road(kFa18c, 999, withSlowPhone ? 2 : 1, "d6,m1,m2");
  if (!road.ok || road.core->Plane().Get() != kFa18c) {
    error = "the server did not start or the plane is not current";
    return false;
  }
  {
    auto clients = road.core->Registry().Clients().Lock();
    for (ClientRecord& client : clients) {
      if (client.planeId != kFa18c || !client.HasDevice(kUfcDevice)) {
        error = "a phone is not registered";
        return false;
      }
    }
  }
  FastReader fast(road.phones[0]);
  std::unique_ptr<SlowReader> slow;
  if (withSlowPhone) slow = std::make_unique<SlowReader>(road.phones[1]);

  std::atomic<bool> producing{true};
  std::atomic<int> ticks{0};
  std::atomic<int> ticksAtStart{0};
  std::thread frames([&] {
    const auto packets1 = FramePackets(kFrameDeviceMfcd1);
    const auto packets2 = FramePackets(kFrameDeviceMfcd2);
    ClientListCaptureRecipients recipients(road.core->Registry().Clients());
    auto next = Clock::now();
    for (size_t tick = 0; producing; ++tick) {
      // A tick copies each half's packet out of its encoding buffer, then sends it.
      std::vector<uint8_t> packet1 = packets1[tick % packets1.size()];
      std::vector<uint8_t> packet2 = packets2[(tick + 3) % packets2.size()];
      recipients.SendFrame(kFa18c, kCaptureViewport1, packet1);
      recipients.SendFrame(kFa18c, kCaptureViewport2, packet2);
      ++ticks;
      // A periodic clock: a tick that ran late is not made up for.
      next += kFrameInterval;
      const auto now = Clock::now();
      if (next < now) next = now;
      std::this_thread::sleep_until(next);
    }
  });

  std::this_thread::sleep_for(kSettle);
  const int exports = static_cast<int>(kMeasured / kExportInterval);
  std::vector<Clock::time_point> sent(static_cast<size_t>(exports) + 1);
  const size_t slowBytesAtStart = slow ? slow->Bytes() : 0;
  const auto start = Clock::now();
  ticksAtStart = ticks.load();
  auto next = start;
  for (int sequence = 1; sequence <= exports; ++sequence) {
    sent[static_cast<size_t>(sequence)] = Clock::now();
    SendLine(road.script, testing::DcsLine(2, kFa18c, kUfcDevice, UfcExport(sequence)), road.udpPort);
    next += kExportInterval;
    std::this_thread::sleep_until(next);
  }
  const auto end = Clock::now();
  const int ticksMade = ticks.load() - ticksAtStart.load();
  const size_t slowBytes = slow ? slow->Bytes() - slowBytesAtStart : 0;
  const auto waitEnd = end + kLastWait;
  while (fast.Newest() < exports && Clock::now() < waitEnd) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto waited = Clock::now();
  producing = false;
  frames.join();
  fast.Stop();
  if (slow) {
    figures.slowEnded = slow->Ended();
    slow->Stop();
  }

  // An export's latency: until the fast phone has read its screen, or a newer one that took its place.
  std::vector<double> latencies;
  std::vector<bool> arrived(static_cast<size_t>(exports) + 1, false);
  for (const FastReader::Screen& screen : fast.Screens()) {
    if (screen.sequence >= 1 && screen.sequence <= exports) arrived[static_cast<size_t>(screen.sequence)] = true;
  }
  for (int sequence = 1; sequence <= exports; ++sequence) {
    auto shown = waited;
    bool found = false;
    for (const FastReader::Screen& screen : fast.Screens()) {
      if (screen.sequence >= sequence) {
        shown = screen.at;
        found = true;
        break;
      }
    }
    if (!found) ++figures.lost;
    if (found && !arrived[static_cast<size_t>(sequence)]) ++figures.replaced;
    latencies.push_back(std::chrono::duration<double, std::micro>(shown - sent[static_cast<size_t>(sequence)]).count());
  }
  const double seconds = std::chrono::duration<double>(end - start).count();
  const auto framesRead = std::count_if(fast.Frames().begin(), fast.Frames().end(),
                                        [&](Clock::time_point at) { return at >= start && at < end; });
  figures.p50Us = Percentile(latencies, 0.50);
  figures.p99Us = Percentile(latencies, 0.99);
  figures.framesPerSecond = static_cast<double>(framesRead) / 2.0 / seconds;
  figures.madePerSecond = static_cast<double>(ticksMade) / seconds;
  figures.slowKbPerSecond = static_cast<double>(slowBytes) / 1024.0 / seconds;
  return true;
}

// The fast phone's screen latency and frame rate alone, then beside the slow phone, each with a server of its own;
// the ratios set beside against alone.
void BM_FastPhoneBesideSlowPhone(benchmark::State& state) {
  FastPhoneFigures alone, beside;
  for (auto _ : state) {
    std::string error;
    if (!RunFastPhone(false, alone, error) || !RunFastPhone(true, beside, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  for (const auto& [prefix, figures] : {std::pair{"alone_", &alone}, std::pair{"beside_", &beside}}) {
    const std::string name = prefix;
    state.counters[name + "p50_us"] = figures->p50Us;
    state.counters[name + "p99_us"] = figures->p99Us;
    state.counters[name + "fps"] = figures->framesPerSecond;
    state.counters[name + "made_fps"] = figures->madePerSecond;
    state.counters[name + "lost"] = figures->lost;
    state.counters[name + "replaced"] = figures->replaced;
  }
  state.counters["slow_kB_per_s"] = beside.slowKbPerSecond;
  state.counters["slow_ended"] = beside.slowEnded ? 1 : 0;
  state.counters["p99_beside_vs_alone"] = beside.p99Us / alone.p99Us;
  state.counters["fps_beside_vs_alone"] = beside.framesPerSecond / alone.framesPerSecond;
}

BENCHMARK(BM_LoopbackRoundTrip)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPathVsFloor)->Arg(1)->Arg(8)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesTo8Phones)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CduExportTo8Phones)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastPhoneBesideSlowPhone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kestrune
