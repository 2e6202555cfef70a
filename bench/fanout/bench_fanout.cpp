// Latency of the main road over loopback: one script datagram in, the packet out at the registered phones.
// Each sample sends one line from a script socket to the server core's UdpServer and waits until every phone has
// read its whole packet. The same run measures the loopback UDP round trip (send, echo, receive) for comparison,
// and BM_ExportPathVsFloor sets the road of a CDU export against the floor of the system calls it needs: a UDP send
// and receive of the same line, then a TCP send and receive of the 508-byte packet for each phone, all in one thread.
// Reported as counters: p50 and p99 in microseconds, for the first and for the last phone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// The server core with `phoneCount` phones registered for the plane and device, the script connected and the plane
// current.
struct Road {
  Road(int plane, int device, int phoneCount = kPhones) {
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
      header.dataLength = 1;
      uint8_t packet[kPacketHeaderSize + 1];
      EncodePacketHeader(header, packet);
      packet[kPacketHeaderSize] = '1';
      SendAll(phones.back(), packet, sizeof packet);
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

BENCHMARK(BM_LoopbackRoundTrip)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPathVsFloor)->Arg(1)->Arg(8)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesTo8Phones)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CduExportTo8Phones)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
