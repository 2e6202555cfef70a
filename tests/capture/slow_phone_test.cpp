// A slow phone beside a fast one, through the real server core: the script's exports arrive over the simulator
// link, the capture frames go out through the client list as the capture tick sends them, and both phones are
// real loopback connections. The slow one reads a little at a time through a small receive buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/client_list_recipients.h"
#include "indication/display_lock.h"
#include "script_lines.h"
#include "server/server_core.h"
#include "tools/client/phone.h"

namespace kestrune {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// A phone that reads `chunk` bytes at a time with `pauseMs` between reads (0: as fast as it can), and keeps
// every packet with the time it was complete.
class PacedPhone {
 public:
  struct Arrival {
    Clock::time_point at;
    PacketHeader header;
    Bytes bytes;
  };

  PacedPhone(uint16_t port, size_t chunk, int pauseMs, bool smallBuffer) : chunk_(chunk), pauseMs_(pauseMs) {
    socket_ = ConnectWithTimeout("127.0.0.1", port, 5);
    EXPECT_NE(socket_, kInvalidSocket);
    if (smallBuffer) SetReceiveBufferSize(socket_, 64 * 1024);
    reader_ = std::thread([this] { ReadLoop(); });
  }
  ~PacedPhone() {
    stop_ = true;
    reader_.join();
    CloseSocket(socket_);
  }

  void Register(uint16_t plane, const std::string& list) {
    const Bytes packet = phone::MakeClientPacket(DataType::Register, plane, 999, list);
    EXPECT_TRUE(SendAll(socket_, packet.data(), packet.size()));
  }
  void ReadAtFullSpeed() {
    chunk_ = 65536;
    pauseMs_ = 0;
  }
  std::vector<Arrival> Arrivals() {
    std::lock_guard<std::mutex> guard(lock_);
    return arrivals_;
  }
  bool Ended() const { return ended_.load(); }

 private:
  void ReadLoop() {
    phone::PacketStream stream;
    Bytes buffer(65536);
    PacketHeader header;
    Bytes packet;
    while (!stop_) {
      if (pauseMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_.load()));
      if (WaitReadable(socket_, 20) != WaitResult::Ready) continue;
      const int count = ReceiveBytes(socket_, buffer.data(), static_cast<int>(std::min(buffer.size(), chunk_.load())));
      if (count <= 0) {
        ended_ = true;
        return;
      }
      stream.Append(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(count)));
      for (phone::PacketStream::Next next; (next = stream.Take(header, packet)) == phone::PacketStream::Next::Packet;) {
        std::lock_guard<std::mutex> guard(lock_);
        arrivals_.push_back({Clock::now(), header, packet});
      }
      if (stream.IsBad()) {
        ADD_FAILURE() << "a packet with a bad header";
        return;
      }
    }
  }

  SocketHandle socket_ = kInvalidSocket;
  std::atomic<size_t> chunk_;
  std::atomic<int> pauseMs_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  std::mutex lock_;
  std::vector<Arrival> arrivals_;
  std::thread reader_;
};

constexpr uint16_t kPlane = 1;  // the F/A-18C: its up-front controller goes out as a list whose text is the export's
constexpr int kExports = 150;
constexpr auto kExportInterval = std::chrono::milliseconds(20);
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
constexpr size_t kFrameBytes = 48 * 1024;

std::string ExportText(int sequence) {
  return "-----------------------------------------\nUFC_ScratchPadNumberDisplay\n" + std::to_string(sequence) + "\n";
}

// A frame whose first data bytes carry its number.
Bytes NumberedFrame(uint16_t device, uint32_t number) {
  Bytes jpeg(kFrameBytes, 0x5A);
  std::memcpy(jpeg.data(), &number, sizeof number);
  return BuildFramePacket(device, jpeg);
}
uint32_t FrameNumber(const Bytes& packet) {
  uint32_t number = 0;
  std::memcpy(&number, packet.data() + kPacketHeaderSize, sizeof number);
  return number;
}

// The list sequence numbers and the frame numbers per device, in the order they arrived.
struct Seen {
  std::vector<int> lists;
  std::map<uint16_t, std::vector<uint32_t>> frames;
  std::vector<Clock::time_point> listTimes;
  size_t FrameCount(uint16_t device) const { return frames.contains(device) ? frames.at(device).size() : 0; }
  uint32_t LastFrame(uint16_t device) const { return FrameCount(device) > 0 ? frames.at(device).back() : 0; }
};
Seen Sort(const std::vector<PacedPhone::Arrival>& arrivals) {
  Seen seen;
  for (const auto& arrival : arrivals) {
    if (arrival.header.dataType == DataType::Display) {
      const std::string text(arrival.bytes.begin() + kPacketHeaderSize, arrival.bytes.end());
      const std::string prefix = "UFC_ScratchPadNumberDisplay,";
      EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
      seen.lists.push_back(std::stoi(text.substr(prefix.size())));
      seen.listTimes.push_back(arrival.at);
    } else if (arrival.header.dataType == DataType::JpegFrame) {
      seen.frames[arrival.header.device].push_back(FrameNumber(arrival.bytes));
    }
  }
  return seen;
}

TEST(SlowPhone, HoldsNoOneUpAndGetsTheNewestStateNotABacklog) {
  InitDisplayLock();
  ServerCoreOptions options;
  options.tcpBindAddress = kLoopbackAddress;
  options.runTimers = false;
  ServerCore core(std::move(options));
  ASSERT_TRUE(core.Start());

  PacedPhone fast(core.TcpPort(), 65536, 0, false);
  PacedPhone slow(core.TcpPort(), 4096, 10, true);  // at most 400 KB a second, against 6 MB made
  fast.Register(kPlane, "d6,m1,m2");
  slow.Register(kPlane, "d6,m1,m2");
  const auto bothRegistered = [&] {
    auto clients = core.Registry().Clients().Lock();
    return clients.size() == 2 &&
           std::all_of(clients.begin(), clients.end(), [](const ClientRecord& c) { return c.planeId == kPlane; });
  };
  for (int i = 0; i < 500 && !bothRegistered(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(bothRegistered());

  SocketHandle script = CreateUdpSocket();
  ASSERT_EQ(BindSocket(script, {kLoopbackAddress, 0}), 0);
  const Ipv4Endpoint link{kLoopbackAddress, core.UdpPort()};
  const auto send = [&](const std::string& line) {
    SendDatagram(script, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()), link);
  };
  send("dcsworld,2,0,1,8,0,0,0");
  send(testing::DcsLine(2, kPlane, 6, ExportText(0)));  // makes the plane current; not shown itself
  for (int i = 0; i < 500 && core.Plane().Get() != kPlane; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(core.Plane().Get(), kPlane);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the display registrations sent to the script

  // Frames at 60 a second for both viewports, exports every 20 ms, for three seconds.
  std::atomic<bool> producing{true};
  std::atomic<uint32_t> framesMade{0};
  const auto producingSince = Clock::now();
  std::thread frames([&] {
    ClientListCaptureRecipients recipients(core.Registry().Clients());
    auto next = Clock::now();
    for (uint32_t number = 1; producing; ++number) {
      recipients.SendFrame(kPlane, kCaptureViewport1, NumberedFrame(kFrameDeviceMfcd1, number));
      recipients.SendFrame(kPlane, kCaptureViewport2, NumberedFrame(kFrameDeviceMfcd2, number));
      framesMade = number;
      next += kFrameInterval;
      std::this_thread::sleep_until(next);
    }
  });
  auto next = Clock::now();
  for (int sequence = 1; sequence <= kExports; ++sequence) {
    send(testing::DcsLine(2, kPlane, 6, ExportText(sequence)));
    next += kExportInterval;
    std::this_thread::sleep_until(next);
  }
  producing = false;
  frames.join();
  // The frames the producer was asked for: one per interval. A producer held up by a phone makes fewer, so the
  // fast phone's share is measured against this, not against what was made.
  const size_t framesAsked = static_cast<size_t>((Clock::now() - producingSince) / kFrameInterval);

  // The fast phone got every screen, in order, without a gap beyond the export interval and a margin for a
  // loaded machine, and the frames at the rate the producer was asked to make them.
  for (int i = 0; i < 300 && (fast.Arrivals().empty() || Sort(fast.Arrivals()).lists.back() != kExports); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const Seen atFast = Sort(fast.Arrivals());
  std::vector<int> every(kExports);
  for (int i = 0; i < kExports; ++i) every[i] = i + 1;
  EXPECT_EQ(atFast.lists, every);
  auto longestGap = std::chrono::milliseconds(0);
  for (size_t i = 1; i < atFast.listTimes.size(); ++i) {
    longestGap = std::max(longestGap, std::chrono::duration_cast<std::chrono::milliseconds>(atFast.listTimes[i] -
                                                                                            atFast.listTimes[i - 1]));
  }
  EXPECT_LE(longestGap, kExportInterval + std::chrono::milliseconds(250));
  for (uint16_t device : {kFrameDeviceMfcd1, kFrameDeviceMfcd2}) {
    ASSERT_GT(atFast.FrameCount(device), 0u);
    const auto& numbers = atFast.frames.at(device);
    EXPECT_GE(numbers.size() * 10, framesAsked * 9u) << "device " << device << ": " << numbers.size() << " of "
                                                     << framesAsked << " frames asked, " << framesMade.load() << " made";
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  }

  // The slow phone stayed connected; read at full speed now, it gets the newest screen and frames, and only what
  // waited for it in the system's buffers and its queue, not everything that was made.
  EXPECT_FALSE(slow.Ended());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto switchedToFullSpeed = Clock::now();
  slow.ReadAtFullSpeed();
  const auto slowHasTheLast = [&] {
    const Seen seen = Sort(slow.Arrivals());
    return !seen.lists.empty() && seen.lists.back() == kExports &&
           seen.LastFrame(kFrameDeviceMfcd1) == framesMade.load() &&
           seen.LastFrame(kFrameDeviceMfcd2) == framesMade.load();
  };
  for (int i = 0; i < 500 && !slowHasTheLast(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::vector<PacedPhone::Arrival> slowArrivals = slow.Arrivals();
  const Seen atSlow = Sort(slowArrivals);
  EXPECT_TRUE(slowHasTheLast()) << "last list " << (atSlow.lists.empty() ? -1 : atSlow.lists.back()) << ", frames "
                                << atSlow.LastFrame(kFrameDeviceMfcd1) << " and " << atSlow.LastFrame(kFrameDeviceMfcd2)
                                << " of " << framesMade.load() << (slow.Ended() ? ", connection ended" : "");
  EXPECT_TRUE(std::is_sorted(atSlow.lists.begin(), atSlow.lists.end()));
  EXPECT_LT(atSlow.FrameCount(kFrameDeviceMfcd1) * 2, framesMade.load());
  size_t backlogBytes = 0;
  for (const auto& arrival : slowArrivals) {
    if (arrival.at > switchedToFullSpeed) backlogBytes += arrival.bytes.size();
  }
  EXPECT_LT(backlogBytes, 1024u * 1024u) << "a backlog reached the slow phone";
  CloseSocketPlain(script);
}

}  // namespace
}  // namespace kestrune
