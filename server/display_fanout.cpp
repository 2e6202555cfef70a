#include "server/display_fanout.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>
#include <thread>

#include "cdu/cdu_renderer.h"
#include "ded/ded_renderer.h"
#include "indication/display_identification.h"
#include "indication/display_lock.h"
#include "server/client_packets.h"

namespace kestrune {
namespace {

// The zeroed buffer in which the screen of an export is rendered once; only the first 508 bytes are sent.
constexpr size_t kClientScreenBufferSize = 4096;

constexpr uint16_t kCduDevice = 3;
constexpr uint16_t kDedDevice = 6;  // the F-16C DED and the F/A-18C up-front controller

// Renders the CDU into a 480-byte area; the renderer's result.
int RenderCduInto(const PacketHeader& header, const IndicationNode* list, uint8_t* area) {
  CduScreen screen;
  const int rendered = RenderCduScreen(header, list, screen);
  EncodeCduScreen(screen, std::span<uint8_t, kCduScreenBytes>(area, kCduScreenBytes));
  return rendered;
}

// Writes the screen packet's header over the first 28 bytes: the export's header with the plane, source 2 and
// length 480.
void PutScreenHeader(const PacketHeader& exportHeader, uint16_t plane, uint8_t* out) {
  PacketHeader header = exportHeader;
  header.planeId = plane;
  header.source = Source::Server;
  header.dataLength = static_cast<uint32_t>(kDisplayBufferSize);
  EncodePacketHeader(header, out);
}

}  // namespace

std::vector<uint8_t> FlattenIndicationList(const PacketHeader& header, const IndicationNode* list) {
  std::string text;
  for (const IndicationNode* node = list; node != nullptr; node = node->next) {
    // Names and values are copied up to their first zero byte, as the text would be read as a C string.
    text.append(node->name.c_str());
    text += ',';
    text.append(node->value ? node->value->text.c_str() : "NULL");
    if (node->next != nullptr) text += ',';
  }
  PacketHeader listHeader = header;
  listHeader.planeId = PlaneType::FA18C;
  listHeader.source = Source::Server;
  listHeader.dataLength = static_cast<uint32_t>(text.size());
  std::vector<uint8_t> packet(kPacketHeaderSize + text.size());
  EncodePacketHeader(listHeader, packet.data());
  std::memcpy(packet.data() + kPacketHeaderSize, text.data(), text.size());
  return packet;
}

DisplayFanOut::DisplayFanOut(CurrentPlane& currentPlane, ClientList& clients, IScriptLink& script,
                             IFanOutEffects* effects)
    : currentPlane_(currentPlane),
      clients_(clients),
      script_(script),
      effects_(effects != nullptr ? *effects : nullEffects_),
      forwardBuffer_(kForwardBufferSize),
      clientScreen_(kClientScreenBufferSize) {}

int DisplayFanOut::OnDcsData(SocketHandle, const PacketHeader& header, uint8_t* data, int length,
                             const Ipv4Endpoint&) {
  effects_.BlinkIncoming();
  if (data == nullptr || length < 0) return 1;
  if (header.dataType == DataType::Values) {
    ForwardValues(header, data, length);
  } else if (header.dataType == DataType::Display) {
    HandleDisplayExport(header, data, length);
  }
  return 1;
}

void DisplayFanOut::ForwardValues(const PacketHeader& header, const uint8_t* data, int length) {
  // Values go out only while the link is evaluated as sending.
  if (script_.GetLinkState() != LinkState::Sending) return;
  // A line that does not fit the forward buffer is dropped whole rather than cut or written past the buffer.
  if (static_cast<size_t>(length) > kMaxForwardedValuesLength) return;

  PacketHeader forwarded = header;
  forwarded.source = Source::Server;
  forwarded.dataLength = static_cast<uint32_t>(length);
  EncodePacketHeader(forwarded, forwardBuffer_.data());
  std::memcpy(forwardBuffer_.data() + kPacketHeaderSize, data, static_cast<size_t>(length));
  const std::span<const uint8_t> packet(forwardBuffer_.data(), kPacketHeaderSize + static_cast<size_t>(length));

  const int64_t plane = currentPlane_.Get();
  auto clients = clients_.Lock();
  for (ClientRecord& client : clients) {
    if (client.planeId == plane) client.Send(packet);
  }
}

void DisplayFanOut::HandleDisplayExport(const PacketHeader& header, uint8_t* data, int length) {
  IndicationList list = ParseIndicationList(reinterpret_cast<char*>(data), static_cast<uint32_t>(length));
  if (!list) return;

  const int plane = header.planeId != 0 ? header.planeId : IdentifyDisplay(list.get(), header.device);
  // The debug view sees every parsed export, identified or not.
  if (effects_.IsDebugViewVisible()) effects_.UpdateDebugView(header, list.get(), data, length);
  if (plane == PlaneType::None) return;
  // The export that announces a new plane is not shown.
  if (plane != currentPlane_.Get()) {
    OnPlaneChanged(plane);
    return;
  }
  const int rendered = RenderIntoDisplayBuffer(plane, header, list.get());
  SendToRegisteredClients(plane, header, list.get(), rendered);
}

int DisplayFanOut::RenderIntoDisplayBuffer(int plane, const PacketHeader& header, const IndicationNode* list) {
  // The screen is rendered once per export, into the zeroed packet that every client who wants it receives, and
  // shown from there.
  std::fill_n(clientScreen_.begin(), kScreenPacketSize, uint8_t{0});  // only these bytes are drawn and sent
  uint8_t* area = clientScreen_.data() + kPacketHeaderSize;
  if (plane == PlaneType::A10C && header.device == kCduDevice) {
    // An export without a first name leaves the shown screen as it was.
    if (list == nullptr || list->name.empty()) return 0;
    const int rendered = RenderCduInto(header, list, area);
    {
      DisplayLockGuard lock;
      std::memcpy(displayBuffer_.data(), area, kDisplayBufferSize);
    }
    effects_.InvalidateCdu();
    return rendered;
  }
  if (plane == PlaneType::F16C && header.device == kDedDevice) {
    const int rendered = RenderDedScreen(header, list, area);
    {
      // The DED fills the first 240 bytes; the rest of the display buffer stays as it was.
      DisplayLockGuard lock;
      std::memcpy(displayBuffer_.data(), area, kDedScreenBytes);
    }
    effects_.InvalidateDed();
    return rendered;
  }
  return 0;
}

void DisplayFanOut::SendToRegisteredClients(int plane, const PacketHeader& header, const IndicationNode* list,
                                            int rendered) {
  const bool isList = plane == PlaneType::FA18C && header.device == kDedDevice;
  const bool isCdu = plane == PlaneType::A10C && header.device == kCduDevice;
  const bool isDed = plane == PlaneType::F16C && header.device == kDedDevice;
  if (!isList && !isCdu && !isDed) return;
  // A screen the renderer did not draw goes to no one.
  if (!isList && rendered == 0) return;
  if (!isList) PutScreenHeader(header, static_cast<uint16_t>(plane), clientScreen_.data());
  const std::span<const uint8_t> screenPacket(clientScreen_.data(), kScreenPacketSize);

  std::vector<uint8_t> listPacket;
  auto clients = clients_.Lock();
  for (ClientRecord& client : clients) {
    if (client.planeId != plane || !client.HasDevice(header.device)) continue;
    if (isList) {
      // The list text is the same for every client: it is made once, for the first one that wants it.
      if (listPacket.empty()) listPacket = FlattenIndicationList(header, list);
      client.Send(listPacket);
      continue;
    }
    client.Send(screenPacket);
  }
}

int DisplayFanOut::OnPlaneChanged(int plane) {
  currentPlane_.Exchange(plane);
  if (!IsKnownPlane(plane)) {
    effects_.PostPlaneStatus(false);
    return 1;
  }
  effects_.PostPlaneStatus(true);
  // Falcon BMS has no export script to tell.
  if (plane == PlaneType::F16CBms) return 1;
  script_.SendLine(SetPlaneLine(plane));
  RegisterDisplays();
  return 1;
}

void DisplayFanOut::RegisterDisplays() {
  script_.SendLine(RegisterDisplayLine(kCduDevice));
  std::this_thread::sleep_for(std::chrono::milliseconds(kRegistrationGapMs));
  script_.SendLine(RegisterDisplayLine(kDedDevice));
}

int DisplayFanOut::OnDcsConnected(SocketHandle clients) {
  // The ping that reported the connection names the script's plane; the link reports it next.
  currentPlane_.Exchange(PlaneType::None);
  RegisterDisplays();
  SendLinkStatus(kLinkConnected, clients);
  effects_.StartCapture();
  return 1;
}

int DisplayFanOut::OnDcsPaused(SocketHandle clients) {
  SendLinkStatus(kLinkPaused, clients);
  return 1;
}

int DisplayFanOut::OnDcsResumed(SocketHandle clients) {
  SendLinkStatus(kLinkResumed, clients);
  return 1;
}

int DisplayFanOut::OnDcsDisconnected(SocketHandle clients) {
  currentPlane_.Exchange(PlaneType::None);
  effects_.PostPlaneStatus(false);
  SendLinkStatus(kLinkGone, clients);
  effects_.StopCapture();
  return 1;
}

void DisplayFanOut::SendLinkStatus(char status, SocketHandle only) {
  auto clients = clients_.Lock();
  for (ClientRecord& client : clients) {
    if (only != kAllClients && client.socket != only) continue;
    client.Send(MakeLinkStatusPacket(status, currentPlane_.Get()));
    if (only != kAllClients) return;
  }
}

std::string DisplayFanOut::CurrentPlaneName() const { return PlaneTypeName(currentPlane_.Get()); }

std::array<uint8_t, kDisplayBufferSize> DisplayFanOut::CopyDisplayBuffer() const {
  DisplayLockGuard lock;
  return displayBuffer_;
}

}  // namespace kestrune
