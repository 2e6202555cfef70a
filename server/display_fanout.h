#pragma once
// DisplayFanOut: the handlers for everything that comes from the simulator, and the fan-out of its exports to the
// mobile clients.
//
// It keeps the current plane, tells the export script which plane to assume and which displays to export, renders
// the A-10C CDU and the F-16C DED into the display buffer, and sends every export to the clients registered for it:
// a rendered 480-byte screen behind a packet header (508 bytes), the F/A-18C up-front controller as a text list,
// the script's cockpit values as they came, and a one-byte link status on every change of the link.
//
// Threads: OnDcsData, OnDcsConnected and OnPlaneChanged run on the simulator link's datagram thread; OnDcsPaused,
// OnDcsResumed and OnDcsDisconnected on whoever evaluates the link state; OnPlaneChanged also on the Falcon BMS
// reader's thread. Every walk of the clients holds the client-list lock; a send only hands the packet to the
// client's sender, so no walk waits for a client. The display lock is never held while the client-list lock is
// taken.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "indication/indication.h"
#include "server/client_list.h"
#include "net/current_plane.h"
#include "net/network_handler.h"
#include "net/packet_header.h"
#include "net/script_link.h"
#include "net/udp_server.h"

namespace kestrune {

inline constexpr size_t kDisplayBufferSize = 480;
inline constexpr size_t kScreenPacketSize = kPacketHeaderSize + kDisplayBufferSize;  // 508
// The buffer in which a values packet is built: a values line with more data than fits behind the header is
// dropped.
inline constexpr size_t kForwardBufferSize = 10240;
inline constexpr size_t kMaxForwardedValuesLength = kForwardBufferSize - kPacketHeaderSize;  // 10212
// The wait between the two display registrations sent to the script.
inline constexpr int kRegistrationGapMs = 100;

// The effects on the window and on other subsystems. Every operation does nothing until its owner exists; the main
// window implements them.
class IFanOutEffects {
 public:
  virtual ~IFanOutEffects() = default;
  // The plane-status row: known is true for planes 1 to 7 (the window reads the name from the current plane).
  virtual void PostPlaneStatus(bool /*known*/) {}
  // The incoming-activity blink.
  virtual void BlinkIncoming() {}
  // A new CDU screen (the whole window) or DED screen (its DED rectangle) is in the display buffer.
  virtual void InvalidateCdu() {}
  virtual void InvalidateDed() {}
  // The debug view sees every parsed export, before its plane is looked at, while it is visible.
  virtual bool IsDebugViewVisible() { return false; }
  virtual void UpdateDebugView(const PacketHeader& /*header*/, const IndicationNode* /*list*/, const uint8_t* /*data*/,
                               int /*length*/) {}
  // The capture stream starts when the script connects and stops when it is gone.
  virtual void StartCapture() {}
  virtual void StopCapture() {}
};

// The F/A-18C list packet: the header with plane 1, source 2 and the text's length, then the text of every item
// as "name,value" ("name,NULL" without a value), items joined by commas. Values keep their line feeds.
std::vector<uint8_t> FlattenIndicationList(const PacketHeader& header, const IndicationNode* list);

class DisplayFanOut {
 public:
  // Everything given must outlive the fan-out. Without effects, nothing is shown anywhere.
  DisplayFanOut(CurrentPlane& currentPlane, ClientList& clients, IScriptLink& script, IFanOutEffects* effects = nullptr);

  int OnDcsData(SocketHandle socket, const PacketHeader& header, uint8_t* data, int length, const Ipv4Endpoint& sender);
  int OnDcsConnected(SocketHandle clients);
  int OnDcsPaused(SocketHandle clients);
  int OnDcsResumed(SocketHandle clients);
  int OnDcsDisconnected(SocketHandle clients);
  int OnPlaneChanged(int plane);

  // The name of the current plane, read from the current plane itself, so it always matches it.
  std::string CurrentPlaneName() const;
  // A copy of the display buffer, taken under the display lock.
  std::array<uint8_t, kDisplayBufferSize> CopyDisplayBuffer() const;
  // The display buffer itself, for readers that copy out under the display lock (CopyDedLine).
  const std::array<uint8_t, kDisplayBufferSize>& DisplayBuffer() const { return displayBuffer_; }

 private:
  void ForwardValues(const PacketHeader& header, const uint8_t* data, int length);
  void HandleDisplayExport(const PacketHeader& header, uint8_t* data, int length);
  // Renders the CDU or DED screen of an export once, into clientScreen_ behind room for the header, and shows it;
  // the renderer's result (0: nothing drawn, or not a rendered screen).
  int RenderIntoDisplayBuffer(int plane, const PacketHeader& header, const IndicationNode* list);
  void SendToRegisteredClients(int plane, const PacketHeader& header, const IndicationNode* list, int rendered);
  void SendLinkStatus(char status, SocketHandle clients);
  void RegisterDisplays();

  CurrentPlane& currentPlane_;
  ClientList& clients_;
  IScriptLink& script_;
  IFanOutEffects nullEffects_;
  IFanOutEffects& effects_;

  // Written by the renderers under the display lock.
  std::array<uint8_t, kDisplayBufferSize> displayBuffer_{};
  // Used only by OnDcsData, on the datagram thread.
  std::vector<uint8_t> forwardBuffer_;
  std::vector<uint8_t> clientScreen_;
};

}  // namespace kestrune
