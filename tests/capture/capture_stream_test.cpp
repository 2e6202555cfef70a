// The capture stream's decisions: the rate, the frame packet, the start (and the MFCD areas it refuses), the
// tick's gate and wanted viewports, the per-second count, what a failed capture or a failed start does, and a
// start that comes while a tick captures.
#include "capture/capture_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrune {
namespace {

class FakeCapture final : public IDesktopCapture {
 public:
  bool Init(const std::vector<IntRect>& regions) override {
    inits.push_back(regions);
    captured[0] = captured[1] = false;
    return true;
  }
  FrameResult CaptureFrame() override {
    ++captureCalls;
    if (nextResult == FrameResult::kCaptured) captured[0] = captured[1] = true;
    return nextResult;
  }
  bool IsRegionCaptured(int region) const override { return region >= 0 && region < 2 && captured[region]; }
  bool EncodeRegion(int region, std::vector<uint8_t>& jpeg) override {
    if (region == failEncoding) return false;
    jpeg = {0xFF, 0xD8, static_cast<uint8_t>(region), 0xFF, 0xD9};
    return true;
  }

  std::vector<std::vector<IntRect>> inits;
  int captureCalls = 0;
  FrameResult nextResult = FrameResult::kCaptured;
  bool captured[2] = {false, false};
  int failEncoding = -1;
};

struct SentFrame {
  int64_t plane;
  int viewport;
  std::vector<uint8_t> packet;
};

class FakeRecipients final : public ICaptureRecipients {
 public:
  CaptureWanted Registered(int64_t plane) override {
    const auto it = registered.find(plane);
    return it == registered.end() ? CaptureWanted{} : it->second;
  }
  void SendFrame(int64_t plane, int viewport, std::span<const uint8_t> packet) override {
    sent.push_back({plane, viewport, {packet.begin(), packet.end()}});
  }
  std::map<int64_t, CaptureWanted> registered;
  std::vector<SentFrame> sent;
};

class FakeHost final : public ICaptureHost {
 public:
  bool IsEnabled() const override { return enabled; }
  int LinkState() const override { return linkState; }
  int64_t CurrentPlane() const override { return plane; }
  int64_t NowSeconds() const override { return now; }
  void InvalidateRateText() override { ++invalidations; }
  void WriteRateSetting(int rate) override { writtenRates.push_back(rate); }
  IntRect VirtualScreen() const override { return virtualScreen; }
  void WriteLogLine(const std::string& line) override { logLines.push_back(line); }

  bool enabled = true;
  int linkState = kLinkSending;
  int64_t plane = 2;
  int64_t now = 1000;
  int invalidations = 0;
  std::vector<int> writtenRates;
  IntRect virtualScreen{0, 0, 1920, 1080};
  std::vector<std::string> logLines;
};

class FakeClock final : public ICaptureClock {
 public:
  bool Start(int periodMs) override {
    periods.push_back(periodMs);
    return true;
  }
  void Stop() override { ++stops; }
  std::vector<int> periods;
  int stops = 0;
};

const char kSimulator[] = "C:\\Games\\DCS World\\bin\\DCS.exe";

CaptureInstallationView Installation(std::string executable, CFloatRect mfcd) {
  CaptureInstallationView view;
  view.executablePath = std::move(executable);
  view.mfcdDesktop = mfcd;
  view.mfcd1On = 1;
  view.mfcd2On = 1;
  return view;
}

struct StreamRig {
  FakeCapture capture;
  FakeRecipients recipients;
  FakeHost host;
  FakeClock clock;
  CaptureStream stream{capture, recipients, host, clock};
  std::vector<CaptureInstallationView> installations{
      Installation("C:\\Other\\bin\\DCS.exe", CFloatRect().SetRect(0, 0, 100, 100)),
      Installation(kSimulator, CFloatRect().SetRect(1494, 0, 1920, 922))};

  void Start() { stream.StartCapture("c:\\games\\dcs world\\BIN\\dcs.exe", installations); }
  std::vector<int> SentViewports() const {
    std::vector<int> viewports;
    for (const SentFrame& frame : recipients.sent) viewports.push_back(frame.viewport);
    return viewports;
  }
};

struct StreamFixture : ::testing::Test, StreamRig {};

TEST(CaptureRate, ClampDelayAndStoredSetting) {
  struct Case {
    int asked;
    int stored;
    int delayMs;
  };
  const Case cases[] = {{0, 1, 1000}, {-5, 1, 1000}, {1, 1, 1000}, {3, 3, 333}, {7, 7, 142}, {30, 30, 33}, {45, 30, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    FakeCapture capture;
    FakeRecipients recipients;
    FakeHost host;
    FakeClock clock;
    CaptureStream stream(capture, recipients, host, clock);
    stream.SetCaptureRate(c.asked);
    EXPECT_EQ(stream.GetCaptureRate(), c.stored);
    EXPECT_EQ(host.writtenRates, std::vector<int>{c.stored});  // Settings\SCPS
    EXPECT_EQ(clock.periods, std::vector<int>{c.delayMs});
  }
}

TEST_F(StreamFixture, ASpinChangeOfMinusOneRaisesTheRate) {
  stream.SetCaptureRate(5);
  stream.OnDeltaposCaptureRate(-1);
  EXPECT_EQ(stream.GetCaptureRate(), 6);
  EXPECT_EQ(clock.periods.back(), 166);
}

TEST(CaptureFrameHeader, ExactBytesOfBothDevices) {
  const std::array<uint8_t, 28> mfcd1 = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0,
                                         0,   0,   3,   0,   0,   0,   0,   0,   1, 0, 0x34, 0x12, 0, 0};
  EXPECT_EQ(EncodeFrameHeader(1, 0x1234), mfcd1);
  const std::array<uint8_t, 28> mfcd2 = {'d', 'c', 's', 'w', 'o', 'r', 'l', 'd', 2, 0, 0, 0, 2, 0,
                                         0,   0,   3,   0,   0,   0,   0,   0,   2, 0, 0x78, 0x56, 0x03, 0};
  EXPECT_EQ(EncodeFrameHeader(2, 0x35678), mfcd2);
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
  const std::vector<uint8_t> packet = BuildFramePacket(2, jpeg);
  ASSERT_EQ(packet.size(), 32u);
  EXPECT_EQ(packet[24], 4);
  EXPECT_EQ(std::vector<uint8_t>(packet.begin() + 28, packet.end()), jpeg);
}

TEST_F(StreamFixture, StartFindsTheRunningSimulatorsInstallationAndSplitsItsArea) {
  Start();
  EXPECT_TRUE(stream.IsActive());
  ASSERT_EQ(capture.inits.size(), 1u);
  EXPECT_EQ(capture.inits[0], (std::vector<IntRect>{{1494, 0, 1920, 461}, {1494, 461, 1920, 922}}));
}

TEST_F(StreamFixture, StartWithoutSimulatorOrAreaLeavesCaptureOff) {
  stream.StartCapture("", installations);
  stream.StartCapture("C:\\Nowhere\\bin\\DCS.exe", installations);
  installations[1].mfcdDesktop = CFloatRect().SetRect(1494, 0, 1494, 922);
  Start();
  EXPECT_FALSE(stream.IsActive());
  EXPECT_TRUE(capture.inits.empty());
}

// The monitor data file accepts coordinates up to a million pixels from the origin. An MFCD area that does not lie
// within the virtual screen is refused at the start, with a line in the log, before anything is sized by it.
TEST(CaptureStart, AnMfcdAreaBeyondTheVirtualScreenIsRefusedWithALogLine) {
  struct Case {
    const char* name;
    IntRect virtualScreen;
    CFloatRect area;
    std::vector<IntRect> regions;  // empty: refused
    const char* logLine;
  };
  const Case cases[] = {
      {"a corrupt area of two million pixels a side",
       {0, 0, 1920, 1080},
       CFloatRect().SetRect(-1e6, -1e6, 1e6, 1e6),
       {},
       "Screen capture not started: the MFCD area (-1000000, -1000000, 1000000, 1000000) does not lie within the "
       "virtual screen (0, 0, 1920, 1080); set the MFCD area again in the export settings."},
      {"one pixel beyond the right edge",
       {0, 0, 1920, 1080},
       CFloatRect().SetRect(1495, 0, 1921, 922),
       {},
       "Screen capture not started: the MFCD area (1495, 0, 1921, 922) does not lie within the virtual screen (0, 0, "
       "1920, 1080); set the MFCD area again in the export settings."},
      {"on a monitor left of the primary one",
       {-1920, -200, 1920, 1080},
       CFloatRect().SetRect(-1920, -200, -1494, 722),
       {{-1920, -200, -1494, 261}, {-1920, 261, -1494, 722}},
       nullptr},
      {"as large as the virtual screen", {0, 0, 1920, 1080}, CFloatRect().SetRect(0, 0, 1920, 1080),
       {{0, 0, 960, 1080}, {960, 0, 1920, 1080}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamRig rig;
    rig.host.virtualScreen = c.virtualScreen;
    rig.installations[1].mfcdDesktop = c.area;
    rig.Start();
    if (c.regions.empty()) {
      EXPECT_FALSE(rig.stream.IsActive());
      EXPECT_TRUE(rig.capture.inits.empty());
      EXPECT_EQ(rig.host.logLines, std::vector<std::string>{c.logLine});
    } else {
      EXPECT_TRUE(rig.stream.IsActive());
      EXPECT_EQ(rig.capture.inits, std::vector<std::vector<IntRect>>{c.regions});
      EXPECT_TRUE(rig.host.logLines.empty());
    }
  }
}

// A start that finds nothing to capture while capture runs leaves it on, but clears both MFCD flags: the ticks
// capture and send nothing until a start succeeds again.
TEST(CaptureStart, AFailedStartWhileCaptureRunsStopsTheFrames) {
  struct Case {
    const char* name;
    const char* simulator;
    CFloatRect area;
  };
  const CFloatRect good = CFloatRect().SetRect(1494, 0, 1920, 922);
  const Case cases[] = {
      {"the simulator no longer runs", "", good},
      {"no installation of the running simulator", "C:\\Nowhere\\bin\\DCS.exe", good},
      {"an empty MFCD area", kSimulator, CFloatRect().SetRect(1494, 0, 1494, 922)},
      {"an MFCD area beyond the virtual screen", kSimulator, CFloatRect().SetRect(1494, 0, 1920, 2000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamRig rig;
    rig.recipients.registered[2] = {true, true};
    rig.Start();
    rig.stream.OnCaptureTimer();
    ASSERT_EQ(rig.SentViewports(), (std::vector<int>{101, 102}));

    rig.installations[1].mfcdDesktop = c.area;
    rig.stream.StartCapture(c.simulator, rig.installations);
    EXPECT_TRUE(rig.stream.IsActive());
    EXPECT_EQ(rig.capture.inits.size(), 1u);
    rig.stream.OnCaptureTimer();
    EXPECT_EQ(rig.SentViewports(), (std::vector<int>{101, 102}));  // nothing more
    EXPECT_EQ(rig.capture.captureCalls, 1);
  }
}

TEST_F(StreamFixture, AClientOfBothViewportsGetsDeviceOneAndTwoWithPlaneZero) {
  Start();
  recipients.registered[2] = {true, true};
  stream.OnCaptureTimer();
  ASSERT_EQ(SentViewports(), (std::vector<int>{101, 102}));
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t>& packet = recipients.sent[i].packet;
    EXPECT_EQ(recipients.sent[i].plane, 2);
    EXPECT_EQ(packet[16], 3);      // data type: JPEG frame
    EXPECT_EQ(packet[20], 0);      // plane 0
    EXPECT_EQ(packet[22], i + 1);  // device 1, then 2
    EXPECT_EQ(packet[24], 5);
    EXPECT_EQ(packet[28 + 2], i);  // the region's own JPEG
  }
}

TEST_F(StreamFixture, GateClosedCapturesNothingButCountsOn) {
  Start();
  recipients.registered[2] = {true, true};
  struct Case {
    const char* name;
    int linkState;
    int64_t plane;
  };
  for (const Case& c : {Case{"link silent", 2, 2}, Case{"no plane", kLinkSending, 0}, Case{"gone", 0, 2}}) {
    SCOPED_TRACE(c.name);
    host.linkState = c.linkState;
    host.plane = c.plane;
    stream.OnCaptureTimer();
  }
  stream.StopCapture();
  host.linkState = kLinkSending;
  host.plane = 2;
  stream.OnCaptureTimer();
  EXPECT_EQ(capture.captureCalls, 0);
  EXPECT_TRUE(recipients.sent.empty());
  host.now = 1001;
  stream.OnCaptureTimer();
  EXPECT_EQ(stream.CapturesLastSecond(), 4);
  EXPECT_EQ(host.invalidations, 1);
}

TEST_F(StreamFixture, NobodyRegisteredOrAnotherPlaneCapturesNothing) {
  Start();
  stream.OnCaptureTimer();
  recipients.registered[6] = {true, true};
  stream.OnCaptureTimer();
  EXPECT_EQ(capture.captureCalls, 0);
  EXPECT_TRUE(recipients.sent.empty());
}

// The F/A-18C's right MFCD may also be a CENTER_MFCD: with an enabled custom RIGHT_MFCD but none named
// CENTER_MFCD, plane 1 still gets region 1 and plane 6 does not.
TEST_F(StreamFixture, WantedViewportsFollowTheMfcdAndDefaultViewportFlags) {
  struct Case {
    const char* name;
    int32_t mfcd1On;
    int32_t mfcd2On;
    UseDefaultViewports defaults;
    int64_t plane;
    std::vector<int> sent;
  };
  const Case cases[] = {
      {"all defaults", 1, 1, {1, 1, 1}, 2, {101, 102}},
      {"MFCD 1 off", 0, 1, {1, 1, 1}, 2, {102}},
      {"MFCD 2 off", 1, 0, {1, 1, 1}, 2, {101}},
      {"custom LEFT_MFCD", 1, 1, {0, 1, 1}, 2, {102}},
      {"custom RIGHT_MFCD, F/A-18C", 1, 1, {1, 0, 1}, 1, {101, 102}},
      {"custom RIGHT_MFCD, F-16C", 1, 1, {1, 0, 1}, 6, {101}},
      {"custom RIGHT and CENTER_MFCD, F/A-18C", 1, 1, {1, 0, 0}, 1, {101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recipients.sent.clear();
    installations[1].mfcd1On = c.mfcd1On;
    installations[1].mfcd2On = c.mfcd2On;
    installations[1].useDefaults = c.defaults;
    Start();
    host.plane = c.plane;
    recipients.registered[c.plane] = {true, true};
    stream.OnCaptureTimer();
    EXPECT_EQ(SentViewports(), c.sent);
  }
}

// The tick takes the flags copied at the start: a later change of the installation does not reach it.
TEST_F(StreamFixture, SettingsAreCopiedWhenCaptureStarts) {
  Start();
  installations[1].mfcd2On = 0;
  recipients.registered[2] = {false, true};
  stream.OnCaptureTimer();
  EXPECT_EQ(SentViewports(), std::vector<int>{102});
}

TEST_F(StreamFixture, AFailedCaptureSetsUpAgainAndSendsNoBlackFrame) {
  Start();
  recipients.registered[2] = {true, true};
  capture.nextResult = FrameResult::kFailed;
  stream.OnCaptureTimer();
  EXPECT_EQ(capture.inits.size(), 2u);
  EXPECT_EQ(capture.inits[1], capture.inits[0]);
  EXPECT_TRUE(recipients.sent.empty());

  capture.nextResult = FrameResult::kNoNewFrame;  // nothing captured yet since the new set-up
  stream.OnCaptureTimer();
  EXPECT_TRUE(recipients.sent.empty());

  capture.nextResult = FrameResult::kCaptured;
  stream.OnCaptureTimer();
  capture.nextResult = FrameResult::kNoNewFrame;  // the old pixels go out again
  stream.OnCaptureTimer();
  EXPECT_EQ(SentViewports(), (std::vector<int>{101, 102, 101, 102}));
}

TEST_F(StreamFixture, ARegionThatCannotBeEncodedIsSkippedAndTheOtherStillSent) {
  Start();
  recipients.registered[2] = {true, true};
  capture.failEncoding = 0;
  stream.OnCaptureTimer();
  EXPECT_EQ(SentViewports(), std::vector<int>{102});
}

TEST_F(StreamFixture, ADisabledWindowNeitherCountsNorCaptures) {
  Start();
  recipients.registered[2] = {true, true};
  host.enabled = false;
  stream.OnCaptureTimer();
  host.now = 1001;
  stream.OnCaptureTimer();
  EXPECT_EQ(capture.captureCalls, 0);
  EXPECT_EQ(host.invalidations, 0);
}

TEST_F(StreamFixture, SyncFollowsTheLoadingLine) {
  stream.SyncCaptureWithScript(true, kSimulator, installations);
  EXPECT_TRUE(stream.IsActive());
  stream.SyncCaptureWithScript(true, kSimulator, installations);
  EXPECT_EQ(capture.inits.size(), 1u);  // running already: not started again
  stream.SyncCaptureWithScript(false, kSimulator, installations);
  EXPECT_FALSE(stream.IsActive());
  stream.StopClock();
  EXPECT_EQ(clock.stops, 1);
}

// A capture that holds a tick inside CaptureFrame or EncodeRegion until a start has had its chance to run Init,
// and records whether an Init ever ran while the tick was held there.
class HoldingCapture final : public IDesktopCapture {
 public:
  enum class HoldIn { kCaptureFrame, kEncodeRegion };
  explicit HoldingCapture(HoldIn holdIn) : holdIn_(holdIn) {}

  bool Init(const std::vector<IntRect>&) override {
    std::lock_guard lock(mutex_);
    if (holding_) initWhileHeld = true;
    ++inits;
    changed_.notify_all();
    return true;
  }
  FrameResult CaptureFrame() override {
    if (holdIn_ == HoldIn::kCaptureFrame) Hold();
    return FrameResult::kCaptured;
  }
  bool IsRegionCaptured(int) const override { return true; }
  bool EncodeRegion(int region, std::vector<uint8_t>& jpeg) override {
    if (holdIn_ == HoldIn::kEncodeRegion) Hold();
    jpeg = {0xFF, 0xD8, static_cast<uint8_t>(region), 0xFF, 0xD9};
    return true;
  }

  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return heldOnce_; });
  }

  int inits = 0;
  bool initWhileHeld = false;

 private:
  // The first call holds until an Init arrives. An Init that has to wait for the tick cannot arrive, so the hold
  // ends at its limit and the Init follows.
  void Hold() {
    std::unique_lock lock(mutex_);
    if (heldOnce_) return;
    heldOnce_ = holding_ = true;
    changed_.notify_all();
    const int initsBefore = inits;
    changed_.wait_for(lock, std::chrono::milliseconds(500), [&] { return inits != initsBefore; });
    holding_ = false;
  }

  HoldIn holdIn_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool heldOnce_ = false;
  bool holding_ = false;
};

// The capture object has no lock of its own: a start on the simulator link's thread must not run Init while a
// tick on the clock's thread captures or encodes. The start waits for the tick, and the tick still sends its frames.
TEST(CaptureStart, AStartWaitsForATickThatCapturesOrEncodes) {
  for (const auto holdIn : {HoldingCapture::HoldIn::kCaptureFrame, HoldingCapture::HoldIn::kEncodeRegion}) {
    SCOPED_TRACE(holdIn == HoldingCapture::HoldIn::kCaptureFrame ? "held in CaptureFrame" : "held in EncodeRegion");
    HoldingCapture capture(holdIn);
    FakeRecipients recipients;
    FakeHost host;
    FakeClock clock;
    CaptureStream stream(capture, recipients, host, clock);
    const std::vector<CaptureInstallationView> installations{
        Installation(kSimulator, CFloatRect().SetRect(1494, 0, 1920, 922))};
    stream.StartCapture(kSimulator, installations);
    recipients.registered[2] = {true, true};

    std::thread tick([&] { stream.OnCaptureTimer(); });
    capture.WaitUntilHeld();
    std::thread start([&] { stream.StartCapture(kSimulator, installations); });
    tick.join();
    start.join();

    EXPECT_FALSE(capture.initWhileHeld);
    EXPECT_EQ(capture.inits, 2);
    EXPECT_EQ(recipients.sent.size(), 2u);
  }
}

TEST(CaptureSecondCount, TheFirstTickOnlyRemembersItsSecond) {
  CaptureSecondCounter counter;
  EXPECT_FALSE(counter.Tick(500));
  EXPECT_FALSE(counter.Tick(500));
  EXPECT_FALSE(counter.Tick(500));
  EXPECT_TRUE(counter.Tick(501));
  EXPECT_EQ(counter.LastSecondCount(), 3);
  EXPECT_TRUE(counter.Tick(503));
  EXPECT_EQ(counter.LastSecondCount(), 1);
}

}  // namespace
}  // namespace kestrune
