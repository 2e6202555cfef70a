#pragma once
// The simulated mobile client: what a phone app does with the server, for tests and the demo.
//
// It finds the server by its discovery broadcast (or is given host:port), connects, registers a plane and its
// displays, prints what the server sends (CDU and DED screens as text grids, lists, values, link status), and
// sends cockpit inputs, queries and virtual-joystick controls.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/packet_header.h"
#include "net/socket_api.h"

namespace kestrune::phone {

// The ports the discovery packet is broadcast to.
inline constexpr uint16_t kFirstDiscoveryPort = 9100;
inline constexpr uint16_t kLastDiscoveryPort = 9105;
inline constexpr size_t kDiscoveryPacketSize = 34;
// The largest packet the phone accepts from the server (a JPEG frame fits easily).
inline constexpr uint32_t kMaxServerDataLength = 16 * 1024 * 1024;

// The server a discovery packet announces: the sender's address and the TCP port in the packet; nothing for
// anything but a 34-byte discovery packet from the server.
std::optional<Ipv4Endpoint> ReadDiscoveryPacket(std::span<const uint8_t> packet, uint32_t senderAddress);

// Listens on the first free discovery port for a discovery packet; nothing when none came within the wait.
std::optional<Ipv4Endpoint> ListenForDiscovery(int waitMs, std::ostream& log);

// A CDU screen (10 rows of 24 two-byte cells) as ten lines "|...|"; a cell of a two-byte character shows both
// bytes, an empty cell a blank.
std::string FormatCduScreen(std::span<const uint8_t> screen);
// A DED screen (5 rows of 24 cells, character and attribute) as five lines of text "|...|", then five lines of
// attributes: blank for normal, '^' for inverse, '?' for any other value.
std::string FormatDedScreen(std::span<const uint8_t> screen);
// One server packet as the phone prints it.
std::string DescribePacket(const PacketHeader& header, std::span<const uint8_t> data);

// A client packet (source 3) of the given type, plane, device and data.
std::vector<uint8_t> MakeClientPacket(uint32_t type, uint16_t plane, uint16_t device, std::span<const uint8_t> data);
std::vector<uint8_t> MakeClientPacket(uint32_t type, uint16_t plane, uint16_t device, std::string_view data);
// A joystick control's 12 data bytes.
std::vector<uint8_t> JoystickData(uint32_t device, uint32_t code, int32_t value);

// The server's packets, reassembled from the TCP stream: bytes go in as they were read, whole packets come out
// in order. A header that fails the check (tag, version, source) or a length beyond kMaxServerDataLength makes
// the stream bad for good, since nothing after it can be framed again.
class PacketStream {
 public:
  enum class Next { Packet, NeedMore, Bad };
  void Append(std::span<const uint8_t> bytes) { pending_.insert(pending_.end(), bytes.begin(), bytes.end()); }
  // The next whole packet: its header, and its bytes (header and data, as received).
  Next Take(PacketHeader& header, std::vector<uint8_t>& packet);
  bool IsBad() const { return bad_; }

 private:
  std::vector<uint8_t> pending_;
  size_t start_ = 0;  // where the next packet begins in pending_
  bool bad_ = false;
};

class PhoneSession {
 public:
  explicit PhoneSession(std::ostream& out) : out_(out) {}
  ~PhoneSession();
  PhoneSession(const PhoneSession&) = delete;
  PhoneSession& operator=(const PhoneSession&) = delete;

  bool Connect(const Ipv4Endpoint& server);
  bool Send(std::span<const uint8_t> packet);
  // Registers one display (data "1") or, for a list such as "d6,m1,m2", the listed devices (device 999).
  bool Register(uint16_t plane, std::string_view displayOrList);
  // Prints every packet that arrives within the wait. False once the server closed the connection (or sent the
  // closing packet).
  bool Pump(int waitMs);
  bool Connected() const { return socket_ != kInvalidSocket; }

 private:
  void PrintWholePackets();

  std::ostream& out_;
  SocketHandle socket_ = kInvalidSocket;
  PacketStream received_;
  bool closing_ = false;
};

// Runs the phone with command-line arguments (without the program name); commands come from `in` in script
// mode. Returns the process exit code.
int RunPhone(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kestrune::phone
