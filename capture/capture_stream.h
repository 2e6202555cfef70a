#pragma once
// CaptureStream: the capture clock's decisions and the tick that sends the two MFCD halves to the phones.
//
// The main window owns one stream and hands it four services: the desktop capture (CDesktopCapture in the
// Windows build), the clients that receive frames, the window's own state (enabled flag, link state, plane,
// the profile and the rate text) and the periodic clock. Everything the tick decides lives here, so it is tested
// with fakes; the Windows parts only capture pixels, encode JPEG, run the multimedia timer and send.
//
// Threads: ticks run on the clock's thread, one at a time; StartCapture on the simulator link's thread or the
// user-interface thread; StopCapture, SetCaptureRate and StopClock on the user-interface thread. One lock keeps
// a start's Init apart from a tick's capture and encoding; sending runs outside it.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "indication/display_identification.h"
#include "net/packet_header.h"
#include "net/udp_server.h"
#include "simsetup/float_rect.h"
#include "simsetup/monitor_data.h"

namespace kestrune {

// Captures a second: Settings\SCPS, default 2, kept within 1 to 30.
inline constexpr int kDefaultCaptureRate = 2;
inline constexpr int kMinCaptureRate = 1;
inline constexpr int kMaxCaptureRate = 30;

// The capture viewports clients register for, and the device numbers their frames carry.
inline constexpr int kCaptureViewport1 = 101;
inline constexpr int kCaptureViewport2 = 102;
inline constexpr uint16_t kFrameDeviceMfcd1 = 1;
inline constexpr uint16_t kFrameDeviceMfcd2 = 2;

// The link state the gate asks for, as a number.
inline constexpr int kLinkSending = static_cast<int>(LinkState::Sending);

int ClampCaptureRate(int rate);
// The clock's period for a clamped rate: 1000 / rate milliseconds, truncated.
int CaptureDelayMs(int rate);

// The 28 header bytes of a frame: source 2, data type 3, plane 0, device 1 or 2, the JPEG's length.
std::array<uint8_t, kPacketHeaderSize> EncodeFrameHeader(uint16_t device, uint32_t jpegLength);
// One frame as one buffer: the header, then the JPEG bytes.
std::vector<uint8_t> BuildFramePacket(uint16_t device, std::span<const uint8_t> jpeg);

// Which viewports the tick serves.
struct CaptureWanted {
  bool mfcd1 = false;  // region 0, viewport 101
  bool mfcd2 = false;  // region 1, viewport 102
  bool Any() const { return mfcd1 || mfcd2; }
  friend bool operator==(const CaptureWanted&, const CaptureWanted&) = default;
};

// What a start takes from the capture installation, copied so the tick never reads the installation list.
struct CaptureSettings {
  int32_t mfcd1On = 0;
  int32_t mfcd2On = 0;
  UseDefaultViewports useDefaults;
};

// Registered viewports narrowed by the settings: MFCD 1 needs MFCD 1 on and the default LEFT_MFCD; MFCD 2 needs
// MFCD 2 on and the default RIGHT_MFCD, or for the F/A-18C the default RIGHT_MFCD or CENTER_MFCD.
CaptureWanted NarrowWanted(CaptureWanted registered, const CaptureSettings& settings, int64_t plane);

// The tick's gate: capture on, the link sending and a plane current.
bool CaptureGateOpen(bool active, int linkState, int64_t plane);

// The per-second tick count. Tick returns true when a new second has begun (the rate text is then redrawn).
class CaptureSecondCounter {
 public:
  bool Tick(int64_t nowSeconds);
  int LastSecondCount() const { return lastSecondCount_.load(); }

 private:
  int64_t lastSecond_ = 0;
  int32_t ticks_ = 0;
  std::atomic<int32_t> lastSecondCount_{0};
};

// An installation as a capture start reads it.
struct CaptureInstallationView {
  std::string executablePath;
  CFloatRect mfcdDesktop;
  int32_t mfcd1On = 0;
  int32_t mfcd2On = 0;
  UseDefaultViewports useDefaults;
};

// What a successful start captures: the two regions and the copied settings.
struct CapturePlan {
  std::vector<IntRect> regions;  // region 0, region 1
  CaptureSettings settings;
};

// The first installation whose executable is the running simulator's image path (ignoring case) with an MFCD
// area of some width and height that lies within the virtual screen; nothing when the simulator does not run or no
// installation qualifies. An area that reaches beyond the virtual screen (the layout was made for other monitors,
// or the monitor data file holds nonsense) is refused rather than captured: its images could be far larger than
// any screen. `refusal` then receives the log line that says so, and stays empty otherwise.
std::optional<CapturePlan> PlanCaptureStart(const std::string& simulatorImagePath,
                                            const std::vector<CaptureInstallationView>& installations,
                                            const IntRect& virtualScreen, std::string& refusal);

// --- services ----------------------------------------------------------------------------------------------

enum class FrameResult {
  kCaptured,    // new pixels were copied
  kNoNewFrame,  // nothing changed on screen: the images keep what they hold
  kFailed,      // the capture must be set up again
};

class IDesktopCapture {
 public:
  virtual ~IDesktopCapture() = default;
  // (Re)builds the capture for these regions; false when it could not be set up (a later CaptureFrame fails).
  virtual bool Init(const std::vector<IntRect>& regions) = 0;
  // Captures the outputs and copies their pixels into the region images.
  virtual FrameResult CaptureFrame() = 0;
  // True once every part of the region has been captured since the last Init: before that its image is black.
  virtual bool IsRegionCaptured(int region) const = 0;
  // The JPEG bytes of a region's image; false for an unknown region or a failed encoding.
  virtual bool EncodeRegion(int region, std::vector<uint8_t>& jpeg) = 0;
};

// The connected clients, read under the registry's own lock.
class ICaptureRecipients {
 public:
  virtual ~ICaptureRecipients() = default;
  // Which capture viewports (101, 102) at least one client of the plane has registered.
  virtual CaptureWanted Registered(int64_t plane) = 0;
  // Sends the packet to every client of the plane registered for the viewport, each through the client's own
  // serialised, whole, time-limited send.
  virtual void SendFrame(int64_t plane, int viewport, std::span<const uint8_t> packet) = 0;
};

// The window's side.
class ICaptureHost {
 public:
  virtual ~ICaptureHost() = default;
  virtual bool IsEnabled() const = 0;
  virtual int LinkState() const = 0;
  virtual int64_t CurrentPlane() const = 0;
  virtual int64_t NowSeconds() const = 0;
  // Redraws the capture-rate text (client rectangle 475, 0, 700, 50, erased).
  virtual void InvalidateRateText() = 0;
  // Settings\SCPS.
  virtual void WriteRateSetting(int rate) = 0;
  // The bounding rectangle of all monitors, in desktop coordinates.
  virtual IntRect VirtualScreen() const = 0;
  // One line for the program's log (standard output).
  virtual void WriteLogLine(const std::string& line) = 0;
};

// The periodic clock that runs OnCaptureTimer.
class ICaptureClock {
 public:
  virtual ~ICaptureClock() = default;
  // Stops a running clock and starts one with this period; false when it could not be started.
  virtual bool Start(int periodMs) = 0;
  // Stops the clock; returns once no tick runs any more.
  virtual void Stop() = 0;
};

class CaptureStream {
 public:
  CaptureStream(IDesktopCapture& capture, ICaptureRecipients& recipients, ICaptureHost& host, ICaptureClock& clock,
                int rate = kDefaultCaptureRate);
  CaptureStream(const CaptureStream&) = delete;
  CaptureStream& operator=(const CaptureStream&) = delete;

  // Clamps, stores, writes Settings\SCPS and restarts the clock.
  void SetCaptureRate(int rate);
  int GetCaptureRate() const { return rate_.load(); }
  // The spin control's notification: a position change of -1 raises the rate by 1.
  void OnDeltaposCaptureRate(int delta) { SetCaptureRate(GetCaptureRate() - delta); }

  // Starts capture for the running simulator's installation; without one (or with an empty MFCD area, or one
  // beyond the virtual screen, which is logged) only the MFCD flags are cleared, so ticks send nothing. Always 0.
  int StartCapture(const std::string& simulatorImagePath, const std::vector<CaptureInstallationView>& installations);
  // Capture off; the clock keeps ticking and counting. Always 0.
  int StopCapture();
  // Follows whether the edited installation's Export.lua loads the export script. Always 0.
  int SyncCaptureWithScript(bool loadingLinePresent, const std::string& simulatorImagePath,
                            const std::vector<CaptureInstallationView>& installations);

  // One tick. Always 0.
  int OnCaptureTimer();
  // At shutdown: stops the clock and waits for a running tick.
  void StopClock();

  bool IsActive() const { return active_.load() != 0; }
  int CapturesLastSecond() const { return counter_.LastSecondCount(); }

 private:
  IDesktopCapture& capture_;
  ICaptureRecipients& recipients_;
  ICaptureHost& host_;
  ICaptureClock& clock_;
  std::atomic<int> rate_;
  std::atomic<int64_t> active_{0};
  CaptureSecondCounter counter_;  // touched only by ticks

  std::mutex captureLock_;  // Init, and a tick's capture and encoding
  CaptureSettings settings_;  // guarded by captureLock_
  std::vector<IntRect> regions_;  // guarded by captureLock_
  std::vector<uint8_t> jpeg_;     // used only by ticks
};

}  // namespace kestrune
