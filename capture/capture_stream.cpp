#include "capture/capture_stream.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "base/number_format.h"
#include "capture/capture_geometry.h"

namespace kestrune {

int ClampCaptureRate(int rate) { return std::clamp(rate, kMinCaptureRate, kMaxCaptureRate); }

int CaptureDelayMs(int rate) { return static_cast<int>(1000.0 / ClampCaptureRate(rate)); }

std::array<uint8_t, kPacketHeaderSize> EncodeFrameHeader(uint16_t device, uint32_t jpegLength) {
  PacketHeader header;
  InitPacketHeader(header);
  header.source = Source::Server;
  header.dataType = DataType::JpegFrame;
  header.planeId = 0;
  header.device = device;
  header.dataLength = jpegLength;
  return EncodePacketHeader(header);
}

std::vector<uint8_t> BuildFramePacket(uint16_t device, std::span<const uint8_t> jpeg) {
  const auto header = EncodeFrameHeader(device, static_cast<uint32_t>(jpeg.size()));
  std::vector<uint8_t> packet(header.begin(), header.end());
  packet.insert(packet.end(), jpeg.begin(), jpeg.end());
  return packet;
}

CaptureWanted NarrowWanted(CaptureWanted registered, const CaptureSettings& settings, int64_t plane) {
  const UseDefaultViewports& defaults = settings.useDefaults;
  const bool rightDefault = plane == PlaneType::FA18C ? (defaults.rightMfcd != 0 || defaults.centerMfcd != 0)
                                                 : defaults.rightMfcd != 0;
  return {registered.mfcd1 && settings.mfcd1On != 0 && defaults.leftMfcd != 0,
          registered.mfcd2 && settings.mfcd2On != 0 && rightDefault};
}

bool CaptureGateOpen(bool active, int linkState, int64_t plane) {
  return active && linkState == kLinkSending && plane != 0;
}

bool CaptureSecondCounter::Tick(int64_t nowSeconds) {
  bool newSecond = false;
  if (lastSecond_ == 0) {
    lastSecond_ = nowSeconds;
  } else if (nowSeconds != lastSecond_) {
    lastSecond_ = nowSeconds;
    lastSecondCount_.store(ticks_);
    ticks_ = 0;
    newSecond = true;
  }
  ++ticks_;
  return newSecond;
}

namespace {

bool RectContains(const IntRect& outer, const IntRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// "(left, top, right, bottom)".
std::string DescribeRect(const IntRect& r) {
  std::string text = "(";
  for (const int32_t value : {r.left, r.top, r.right, r.bottom}) {
    if (text.size() > 1) text += ", ";
    AppendInt(text, value);
  }
  return text + ")";
}

}  // namespace

std::optional<CapturePlan> PlanCaptureStart(const std::string& simulatorImagePath,
                                            const std::vector<CaptureInstallationView>& installations,
                                            const IntRect& virtualScreen, std::string& refusal) {
  refusal.clear();
  if (simulatorImagePath.empty()) return std::nullopt;
  const auto match = std::find_if(installations.begin(), installations.end(), [&](const auto& installation) {
    return EqualsIgnoreAsciiCase(installation.executablePath, simulatorImagePath);
  });
  if (match == installations.end()) return std::nullopt;
  const CFloatRect& area = match->mfcdDesktop;
  // An area without width or height (or one that truncates to none) has nothing to capture.
  const IntRect pixels = area.ToCRect();
  if (IsRectEmpty(pixels)) return std::nullopt;
  if (!RectContains(virtualScreen, pixels)) {
    refusal = "Screen capture not started: the MFCD area " + DescribeRect(pixels) +
              " does not lie within the virtual screen " + DescribeRect(virtualScreen) +
              "; set the MFCD area again in the export settings.";
    return std::nullopt;
  }
  const auto [first, second] = SplitCaptureArea(area);
  return CapturePlan{{first, second}, {match->mfcd1On, match->mfcd2On, match->useDefaults}};
}

CaptureStream::CaptureStream(IDesktopCapture& capture, ICaptureRecipients& recipients, ICaptureHost& host,
                             ICaptureClock& clock, int rate)
    : capture_(capture), recipients_(recipients), host_(host), clock_(clock), rate_(ClampCaptureRate(rate)) {}

void CaptureStream::SetCaptureRate(int rate) {
  const int clamped = ClampCaptureRate(rate);
  rate_.store(clamped);
  host_.WriteRateSetting(clamped);
  clock_.Start(CaptureDelayMs(clamped));
}

int CaptureStream::StartCapture(const std::string& simulatorImagePath,
                                const std::vector<CaptureInstallationView>& installations) {
  std::string refusal;
  const auto plan = PlanCaptureStart(simulatorImagePath, installations, host_.VirtualScreen(), refusal);
  if (!refusal.empty()) host_.WriteLogLine(refusal);
  std::lock_guard lock(captureLock_);
  settings_.mfcd1On = 0;
  settings_.mfcd2On = 0;
  if (!plan) return 0;
  settings_ = plan->settings;
  regions_ = plan->regions;
  capture_.Init(regions_);  // a failed set-up shows as a failing capture at the next tick, which sets up again
  active_.exchange(1);
  return 0;
}

int CaptureStream::StopCapture() {
  // A tick reads the flag once, at its gate; one that has passed it finishes its frame, and the next sends
  // nothing. No wait is needed: the clock's own stop waits for a running tick at shutdown.
  if (active_.load() != 0) active_.exchange(0);
  return 0;
}

int CaptureStream::SyncCaptureWithScript(bool loadingLinePresent, const std::string& simulatorImagePath,
                                         const std::vector<CaptureInstallationView>& installations) {
  if (IsActive() && !loadingLinePresent) return StopCapture();
  if (!IsActive() && loadingLinePresent) return StartCapture(simulatorImagePath, installations);
  return 0;
}

int CaptureStream::OnCaptureTimer() {
  if (!host_.IsEnabled()) return 0;
  if (counter_.Tick(host_.NowSeconds())) host_.InvalidateRateText();

  const int64_t plane = host_.CurrentPlane();
  if (!CaptureGateOpen(IsActive(), host_.LinkState(), plane)) return 0;
  const CaptureWanted registered = recipients_.Registered(plane);
  if (!registered.Any()) return 0;  // nobody to send to: nothing is captured

  std::vector<uint8_t> packets[2];
  {
    std::lock_guard lock(captureLock_);
    const CaptureWanted wanted = NarrowWanted(registered, settings_, plane);
    if (!wanted.Any()) return 0;
    if (capture_.CaptureFrame() == FrameResult::kFailed) {
      // Set up again: the region images start black, and a region goes out again only once it has been
      // captured since.
      capture_.Init(regions_);
    }
    const bool want[2] = {wanted.mfcd1, wanted.mfcd2};
    const uint16_t devices[2] = {kFrameDeviceMfcd1, kFrameDeviceMfcd2};
    for (int region = 0; region < 2; ++region) {
      if (!want[region] || !capture_.IsRegionCaptured(region)) continue;
      if (!capture_.EncodeRegion(region, jpeg_) || jpeg_.empty()) continue;
      packets[region] = BuildFramePacket(devices[region], jpeg_);
    }
  }
  const int viewports[2] = {kCaptureViewport1, kCaptureViewport2};
  for (int region = 0; region < 2; ++region) {
    if (!packets[region].empty()) recipients_.SendFrame(plane, viewports[region], packets[region]);
  }
  return 0;
}

void CaptureStream::StopClock() { clock_.Stop(); }

}  // namespace kestrune
