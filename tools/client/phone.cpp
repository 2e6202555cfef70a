#include "tools/client/phone.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "base/number_format.h"

namespace kestrune::phone {
namespace {

constexpr int kCduRows = 10;
constexpr int kDedRows = 5;
constexpr int kColumns = 24;
constexpr size_t kScreenAreaSize = 480;

uint16_t Cell(std::span<const uint8_t> screen, int row, int column) {
  const size_t at = static_cast<size_t>(row * kColumns + column) * 2;
  return static_cast<uint16_t>(screen[at] | (screen[at + 1] << 8));
}

char Printable(uint8_t byte) { return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?'; }

std::string Escaped(std::span<const uint8_t> data) {
  std::string text;
  for (uint8_t byte : data) {
    if (byte == '\n') {
      text += "\\n";
    } else if (byte == 0) {
      text += "\\0";
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Ipv4Endpoint> ParseHostPort(std::string_view text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<uint32_t> address = ParseDottedIpv4(text.substr(0, colon));
  const std::optional<uint16_t> port = ParseNumber<uint16_t>(text.substr(colon + 1));
  if (!address || !port || *port == 0) return std::nullopt;
  return Ipv4Endpoint{*address, *port};
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator, size_t maxParts) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < maxParts) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

std::string PlaneDevice(const PacketHeader& header) {
  std::string text = " plane ";
  AppendInt(text, header.planeId);
  text += " device ";
  AppendInt(text, header.device);
  return text;
}

}  // namespace

std::optional<Ipv4Endpoint> ReadDiscoveryPacket(std::span<const uint8_t> packet, uint32_t senderAddress) {
  PacketHeader header;
  if (packet.size() != kDiscoveryPacketSize || !DecodePacketHeader(packet, header)) return std::nullopt;
  if (!CheckPacketHeader(&header) || header.source != Source::Server || header.dataType != DataType::Discovery ||
      header.dataLength != 6) {
    return std::nullopt;
  }
  const uint16_t port = static_cast<uint16_t>(packet[32] | (packet[33] << 8));
  return Ipv4Endpoint{senderAddress, port};
}

std::optional<Ipv4Endpoint> ListenForDiscovery(int waitMs, std::ostream& log) {
  SocketHandle socket = CreateUdpSocket();
  if (socket == kInvalidSocket) return std::nullopt;
  uint16_t port = kFirstDiscoveryPort;
  // The broadcast reaches six ports so that six listeners on one machine each find one free.
  while (port <= kLastDiscoveryPort && BindSocket(socket, {kAnyAddress, port}) != 0) ++port;
  if (port > kLastDiscoveryPort) {
    log << "no free discovery port of " << kFirstDiscoveryPort << " to " << kLastDiscoveryPort << "\n";
    CloseSocketPlain(socket);
    return std::nullopt;
  }
  std::optional<Ipv4Endpoint> server;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  std::vector<uint8_t> buffer(2048);
  while (!server) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0 || WaitReadable(socket, static_cast<int>(left)) != WaitResult::Ready) break;
    Ipv4Endpoint sender;
    const int count = ReceiveDatagram(socket, buffer.data(), static_cast<int>(buffer.size()), sender);
    if (count < 0) continue;
    server = ReadDiscoveryPacket(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(count)), sender.address);
  }
  CloseSocketPlain(socket);
  return server;
}

std::string FormatCduScreen(std::span<const uint8_t> screen) {
  std::string text;
  if (screen.size() < static_cast<size_t>(kCduRows * kColumns * 2)) return text;
  for (int row = 0; row < kCduRows; ++row) {
    text += '|';
    for (int column = 0; column < kColumns; ++column) {
      const uint16_t cell = Cell(screen, row, column);
      const auto low = static_cast<uint8_t>(cell & 0xFF);
      if (cell == 0) {
        text += ' ';
      } else if (low >= 0x80) {
        // A two-byte character: its bytes in the order they arrived.
        text += static_cast<char>(low);
        text += static_cast<char>(cell >> 8);
      } else {
        text += Printable(low);
      }
    }
    text += "|\n";
  }
  return text;
}

std::string FormatDedScreen(std::span<const uint8_t> screen) {
  std::string text;
  if (screen.size() < static_cast<size_t>(kDedRows * kColumns * 2)) return text;
  std::string attributes;
  for (int row = 0; row < kDedRows; ++row) {
    text += '|';
    attributes += '|';
    for (int column = 0; column < kColumns; ++column) {
      const uint16_t cell = Cell(screen, row, column);
      const auto character = static_cast<uint8_t>(cell & 0xFF);
      const auto attribute = static_cast<uint8_t>(cell >> 8);
      text += character == 0 ? ' ' : Printable(character);
      attributes += attribute == 0 ? ' ' : attribute == 1 ? '^' : '?';
    }
    text += "|\n";
    attributes += "|\n";
  }
  return text + attributes;
}

std::string DescribePacket(const PacketHeader& header, std::span<const uint8_t> data) {
  std::string text;
  switch (header.dataType) {
    case DataType::Display:
      if (header.planeId == 2 && header.device == 3 && data.size() == kScreenAreaSize) {
        return "CDU" + PlaneDevice(header) + "\n" + FormatCduScreen(data);
      }
      if (header.planeId == 6 && header.device == 6 && data.size() == kScreenAreaSize) {
        return "DED" + PlaneDevice(header) + "\n" + FormatDedScreen(data);
      }
      return "LIST" + PlaneDevice(header) + ": " + Escaped(data) + "\n";
    case DataType::Values:
      return "VALUES" + PlaneDevice(header) + ": " + Escaped(data) + "\n";
    case DataType::LinkStatus:
      text = "LINK plane ";
      AppendInt(text, header.planeId);
      text += " status ";
      text += data.empty() ? std::string("(none)") : std::string(1, Printable(data[0]));
      return text + "\n";
    case DataType::JpegFrame:
      text = "JPEG viewport ";
      AppendInt(text, header.device);
      text += " bytes ";
      AppendInt(text, static_cast<int64_t>(data.size()));
      return text + "\n";
    case DataType::Ping:
      return "CLOSING\n";
    default:
      text = "PACKET type ";
      AppendInt(text, header.dataType);
      text += PlaneDevice(header) + " length ";
      AppendInt(text, header.dataLength);
      return text + "\n";
  }
}

std::vector<uint8_t> MakeClientPacket(uint32_t type, uint16_t plane, uint16_t device, std::span<const uint8_t> data) {
  PacketHeader header;
  InitPacketHeader(header);
  header.source = Source::Client;
  header.dataType = type;
  header.planeId = plane;
  header.device = device;
  header.dataLength = static_cast<uint32_t>(data.size());
  std::vector<uint8_t> packet(kPacketHeaderSize);
  EncodePacketHeader(header, packet.data());
  packet.insert(packet.end(), data.begin(), data.end());
  return packet;
}

std::vector<uint8_t> MakeClientPacket(uint32_t type, uint16_t plane, uint16_t device, std::string_view data) {
  return MakeClientPacket(type, plane, device,
                          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

std::vector<uint8_t> JoystickData(uint32_t device, uint32_t code, int32_t value) {
  std::vector<uint8_t> data(12);
  const uint32_t fields[3] = {device, code, static_cast<uint32_t>(value)};
  for (size_t f = 0; f < 3; ++f) {
    for (size_t b = 0; b < 4; ++b) data[f * 4 + b] = static_cast<uint8_t>(fields[f] >> (8 * b));
  }
  return data;
}

PhoneSession::~PhoneSession() { CloseSocket(socket_); }

bool PhoneSession::Connect(const Ipv4Endpoint& server) {
  CloseSocket(socket_);
  received_ = PacketStream();
  closing_ = false;
  std::string host;
  const std::string endpoint = FormatEndpoint(server);
  host = endpoint.substr(0, endpoint.rfind(':'));
  socket_ = ConnectWithTimeout(host, server.port, 5);
  if (socket_ == kInvalidSocket) return false;
  out_ << "CONNECTED " << endpoint << "\n";
  return true;
}

bool PhoneSession::Send(std::span<const uint8_t> packet) {
  if (socket_ == kInvalidSocket) return false;
  return SendAll(socket_, packet.data(), packet.size());
}

bool PhoneSession::Register(uint16_t plane, std::string_view displayOrList) {
  if (const std::optional<uint16_t> display = ParseNumber<uint16_t>(displayOrList)) {
    return Send(MakeClientPacket(DataType::Register, plane, *display, std::string_view("1")));
  }
  return Send(MakeClientPacket(DataType::Register, plane, 999, displayOrList));
}

bool PhoneSession::Pump(int waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  std::vector<uint8_t> buffer(65536);
  while (socket_ != kInvalidSocket && !closing_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    if (WaitReadable(socket_, static_cast<int>(left)) != WaitResult::Ready) break;
    const int count = ReceiveBytes(socket_, buffer.data(), static_cast<int>(buffer.size()));
    if (count <= 0) {
      out_ << "DISCONNECTED\n";
      CloseSocket(socket_);
      return false;
    }
    received_.Append(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(count)));
    PrintWholePackets();
  }
  out_.flush();
  return socket_ != kInvalidSocket && !closing_;
}

void PhoneSession::PrintWholePackets() {
  PacketHeader header;
  std::vector<uint8_t> packet;
  for (;;) {
    const PacketStream::Next next = received_.Take(header, packet);
    if (next == PacketStream::Next::NeedMore) return;
    if (next == PacketStream::Next::Bad) {
      out_ << "BAD PACKET\n";
      CloseSocket(socket_);
      return;
    }
    out_ << DescribePacket(header, std::span<const uint8_t>(packet).subspan(kPacketHeaderSize));
    if (header.dataType == DataType::Ping) closing_ = true;
  }
}

PacketStream::Next PacketStream::Take(PacketHeader& header, std::vector<uint8_t>& packet) {
  if (bad_) return Next::Bad;
  const std::span<const uint8_t> rest = std::span<const uint8_t>(pending_).subspan(start_);
  const auto needMore = [this] {
    // Keep only the unread tail, so the buffer never grows with the stream.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(start_));
    start_ = 0;
    return Next::NeedMore;
  };
  if (rest.size() < kPacketHeaderSize) return needMore();
  DecodePacketHeader(rest, header);
  if (!CheckPacketHeader(&header) || header.dataLength > kMaxServerDataLength) {
    bad_ = true;
    pending_.clear();
    start_ = 0;
    return Next::Bad;
  }
  // Compared with what remains after the header, so no sum can overflow.
  if (rest.size() - kPacketHeaderSize < header.dataLength) return needMore();
  const size_t size = kPacketHeaderSize + header.dataLength;
  packet.assign(rest.begin(), rest.begin() + static_cast<ptrdiff_t>(size));
  start_ += size;
  return Next::Packet;
}

namespace {

constexpr char kUsage[] =
    "usage: kestrune-phone [--server HOST:PORT | --discover SECONDS] [--register PLANE:DISPLAY|LIST]\n"
    "                      [--input PLANE:TEXT]... [--query PLANE:DEVICE:TEXT]...\n"
    "                      [--joystick PLANE:DEVICE,CODE,VALUE]... [--seconds N] [--script]\n"
    "  --register 2:3          register plane 2, display 3 (data '1')\n"
    "  --register 6:d6,m1,m2   register plane 6 with a device list (device 999)\n"
    "  --input 2:17,3002,1.0   a cockpit input (type 6, device 6) for plane 2\n"
    "  --query 2:24:1          a query (type 5) for plane 2, device 24\n"
    "  --joystick 6:1,1005,16384  a virtual-joystick control for plane 6\n"
    "  --seconds N             print what arrives for N seconds after sending (default 10)\n"
    "  --script                read commands from standard input, one a line:\n"
    "      connect HOST:PORT | discover SECONDS | register PLANE DISPLAY|LIST | input PLANE TEXT\n"
    "      query PLANE DEVICE TEXT | joystick PLANE DEVICE CODE VALUE | wait MS | quit\n";

// One command of the script mode or of the command line, already split.
bool RunCommand(PhoneSession& session, const std::vector<std::string_view>& words, std::ostream& out,
                std::ostream& err, bool& quit) {
  if (words.empty() || words[0].starts_with('#')) return true;
  const std::string_view command = words[0];
  const auto argument = [&](size_t i) { return i < words.size() ? words[i] : std::string_view(); };
  const auto plane = ParseNumber<uint16_t>(argument(1));
  if (command == "quit") {
    quit = true;
    return true;
  }
  if (command == "connect") {
    const std::optional<Ipv4Endpoint> server = ParseHostPort(argument(1));
    if (!server) {
      err << "connect needs HOST:PORT\n";
      return false;
    }
    if (!session.Connect(*server)) {
      err << "cannot connect to " << argument(1) << "\n";
      return false;
    }
    return true;
  }
  if (command == "discover") {
    const int seconds = ParseNumber<int>(argument(1)).value_or(5);
    const std::optional<Ipv4Endpoint> server = ListenForDiscovery(seconds * 1000, err);
    if (!server) {
      err << "no discovery packet within " << seconds << " s\n";
      return false;
    }
    out << "DISCOVERED " << FormatEndpoint(*server) << "\n";
    return session.Connect(*server);
  }
  if (command == "wait") {
    session.Pump(ParseNumber<int>(argument(1)).value_or(0));
    return true;
  }
  if (!session.Connected()) {
    err << command << ": not connected\n";
    return false;
  }
  if (!plane) {
    err << command << " needs a plane number\n";
    return false;
  }
  bool sent = false;
  if (command == "register" && words.size() == 3) {
    sent = session.Register(*plane, argument(2));
  } else if (command == "input" && words.size() == 3) {
    sent = session.Send(MakeClientPacket(DataType::Input, *plane, 6, argument(2)));
  } else if (command == "query" && words.size() == 4) {
    const auto device = ParseNumber<uint16_t>(argument(2));
    if (!device) {
      err << "query needs a device number\n";
      return false;
    }
    sent = session.Send(MakeClientPacket(DataType::Query, *plane, *device, argument(3)));
  } else if (command == "joystick" && words.size() == 5) {
    const auto device = ParseNumber<uint32_t>(argument(2));
    const auto code = ParseNumber<uint32_t>(argument(3));
    const auto value = ParseNumber<int32_t>(argument(4));
    if (!device || !code || !value) {
      err << "joystick needs DEVICE CODE VALUE\n";
      return false;
    }
    const std::vector<uint8_t> data = JoystickData(*device, *code, *value);
    sent = session.Send(MakeClientPacket(DataType::Joystick, *plane, 0, data));
  } else {
    err << "unknown command: " << command << "\n";
    return false;
  }
  if (!sent) err << command << ": the send failed\n";
  return sent;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const size_t end = std::min(line.find_first_of(" \t\r"), line.size());
    words.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return words;
}

}  // namespace

int RunPhone(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  std::optional<std::string> server;
  int discoverSeconds = 5;
  int seconds = 10;
  bool script = false;
  std::vector<std::vector<std::string>> commands;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    const bool hasValue = i + 1 < args.size();
    if (option == "--script") {
      script = true;
      continue;
    }
    if (option == "--help" || !hasValue) {
      err << kUsage;
      return option == "--help" ? 0 : 2;
    }
    const std::string value = args[++i];
    if (option == "--server") {
      server = value;
    } else if (option == "--discover") {
      discoverSeconds = ParseNumber<int>(value).value_or(-1);
    } else if (option == "--seconds") {
      seconds = ParseNumber<int>(value).value_or(-1);
    } else if (option == "--register" || option == "--input" || option == "--joystick" || option == "--query") {
      const size_t parts = option == "--query" ? 3 : 2;
      std::vector<std::string> command = {option.substr(2)};
      for (std::string_view part : SplitAt(value, ':', parts)) command.emplace_back(part);
      if (option == "--joystick" && command.size() == 3) {
        const std::string fields = command[2];
        command.pop_back();
        for (std::string_view part : SplitAt(fields, ',', 3)) command.emplace_back(part);
      }
      commands.push_back(std::move(command));
    } else {
      err << "unknown option " << option << "\n" << kUsage;
      return 2;
    }
    if (discoverSeconds < 0 || seconds < 0) {
      err << "bad number for " << option << "\n";
      return 2;
    }
  }

  PhoneSession session(out);
  bool quit = false;
  if (script) {
    for (std::string line; !quit && std::getline(in, line);) {
      if (!RunCommand(session, Words(line), out, err, quit)) return 1;
      session.Pump(0);
    }
    return 0;
  }

  std::vector<std::string_view> connect;
  const std::string discoverText = std::to_string(discoverSeconds);
  if (server) {
    connect = {"connect", *server};
  } else {
    connect = {"discover", discoverText};
  }
  if (!RunCommand(session, connect, out, err, quit)) return 1;
  for (const std::vector<std::string>& command : commands) {
    const std::vector<std::string_view> words(command.begin(), command.end());
    if (!RunCommand(session, words, out, err, quit)) return 1;
  }
  session.Pump(seconds * 1000);
  return 0;
}

}  // namespace kestrune::phone
