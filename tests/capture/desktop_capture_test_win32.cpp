// The real capture path against the simulator stand-in's window: the screen is read (by duplication where it
// works, by GDI blits where it does not, as under wine), each MFCD half is encoded as JPEG, and the JPEG decodes
// to the half's size and the colour the stand-in painted there. Also when duplication is tried again, and the
// multimedia clock's stop.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "capture/capture_clock_win32.h"
#include "capture/desktop_capture_win32.h"
#include "tests/capture/jpeg_check_win32.h"
#include "tools/probe/probe_win32.h"

namespace kestrune {
namespace {

using testing::AllNear;
using testing::DecodedJpeg;
using testing::DecodeJpeg;
using testing::IsWholeJpeg;
using testing::NearColour;
using testing::Rgb;

constexpr wchar_t kStandIn[] = L"" KESTRUNE_BINARY_DIR "/tools/simstandin/DCS.exe";
constexpr DWORD kWaitMs = 15000;

// The stand-in's window: 1000 x 700 at (150, 120); an 852 x 461 MFCD area at (20, 20) of its client area, red on
// the left half and blue on the right.
constexpr wchar_t kStandInArguments[] =
    L"--window 150,120,1000,700 --background 202020 --mfcd 20,20,872,481 --colours FF0000,0000FF";

class StandInWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto started = probe::Start(kStandIn, kStandInArguments);
    ASSERT_TRUE(started.has_value());
    standIn_ = *started;
    window_ = probe::WaitForWindow(
        standIn_.id, [](HWND hwnd) { return probe::TextOf(hwnd) == L"Digital Combat Simulator"; }, kWaitMs);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { probe::Release(standIn_); }

  // The two halves of the stand-in's MFCD area in desktop coordinates, from its client area's screen position.
  std::vector<IntRect> MfcdHalves() const {
    POINT origin{0, 0};
    ::ClientToScreen(window_, &origin);
    return {{origin.x + 20, origin.y + 20, origin.x + 446, origin.y + 481},
            {origin.x + 446, origin.y + 20, origin.x + 872, origin.y + 481}};
  }

  probe::Program standIn_;
  HWND window_ = nullptr;
};

TEST_F(StandInWindowTest, EachHalfEncodesToItsSizeAndPaintedColour) {
  CDesktopCapture capture;
  ASSERT_TRUE(capture.Init(MfcdHalves()));
  EXPECT_GE(capture.DuplicatedOutputs() + capture.BlittedOutputs(), 1u);
  std::printf("outputs read by duplication: %zu, by GDI blits: %zu\n", capture.DuplicatedOutputs(),
              capture.BlittedOutputs());

  const Rgb painted[2] = {{0xFF, 0, 0}, {0, 0, 0xFF}};
  std::vector<uint8_t> jpeg[2];
  std::optional<DecodedJpeg> decoded[2];
  // The stand-in paints once it is shown; capture until both halves show their colours.
  const bool matched = probe::WaitUntil(
      [&] {
        if (capture.CaptureFrame() == FrameResult::kFailed) return false;
        for (int region = 0; region < 2; ++region) {
          if (!capture.IsRegionCaptured(region) || !capture.EncodeRegion(region, jpeg[region])) return false;
          decoded[region] = DecodeJpeg(jpeg[region]);
          if (!decoded[region]) return false;
          if (!AllNear(*decoded[region], painted[region])) return false;
        }
        return true;
      },
      kWaitMs);
  for (int region = 0; region < 2; ++region) {
    SCOPED_TRACE(region);
    ASSERT_TRUE(decoded[region].has_value());
    EXPECT_EQ(decoded[region]->width, 426);
    EXPECT_EQ(decoded[region]->height, 461);
    EXPECT_TRUE(IsWholeJpeg(jpeg[region]));
    const Rgb& centre = decoded[region]->samples[0];
    EXPECT_TRUE(NearColour(centre, painted[region])) << centre.r << "," << centre.g << "," << centre.b;
  }
  EXPECT_TRUE(matched);
  EXPECT_FALSE(capture.EncodeRegion(2, jpeg[0]));
}

TEST(DesktopCapture, RegionsOnNoMonitorHaveNoOutputAndEveryCaptureFails) {
  CDesktopCapture capture;
  EXPECT_FALSE(capture.Init({{-90000, -90000, -89000, -89000}}));
  EXPECT_EQ(capture.CaptureFrame(), FrameResult::kFailed);
  EXPECT_FALSE(capture.IsRegionCaptured(0));
}

// An output as a duplication set-up may list it, whose every capture pass ends the same way: with no new frame, or
// failed (its access lost for good).
class FixedResultOutput final : public IFrameSource {
 public:
  FixedResultOutput(IntRect rect, FrameResult result) : rect_(rect), result_(result) {}
  IntRect DesktopRect() const override { return rect_; }
  FrameResult CaptureInto(const CompositeView&, IntPoint, const std::vector<CapturePart>&) override {
    return result_;
  }

 private:
  IntRect rect_;
  FrameResult result_;
};

// A duplication set-up that counts its tries and lists the output `make` gives, if any.
DuplicateOutputs CountedListing(int& tries, std::function<std::unique_ptr<IFrameSource>()> make) {
  return [&tries, make = std::move(make)](const std::vector<IntRect>&) {
    ++tries;
    std::vector<std::unique_ptr<IFrameSource>> listed;
    if (std::unique_ptr<IFrameSource> output = make()) listed.push_back(std::move(output));
    return listed;
  };
}

IntRect PrimaryMonitor() {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
}

// No refusal is seen when DXGI does not list the monitor, or lists it with another rectangle: the monitor is read
// by GDI blits all the same, and duplication is tried again only every 30 s, not on every capture.
TEST(DesktopCapture, DuplicationIsTriedAgainOnlyEveryThirtySecondsWhileAMonitorIsBlitted) {
  const IntRect monitor = PrimaryMonitor();
  const std::vector<IntRect> regions = {{monitor.left + 10, monitor.top + 10, monitor.left + 110, monitor.top + 60}};
  struct Case {
    const char* name;
    bool listsAnotherRectangle;
  };
  for (const Case& c : {Case{"DXGI lists no output", false}, Case{"DXGI lists the output one pixel narrower", true}}) {
    SCOPED_TRACE(c.name);
    uint64_t now = 100000;
    int tries = 0;
    CDesktopCapture capture(CountedListing(tries,
                                           [&]() -> std::unique_ptr<IFrameSource> {
                                             if (!c.listsAnotherRectangle) return nullptr;
                                             return std::make_unique<FixedResultOutput>(
                                                 IntRect{monitor.left, monitor.top, monitor.right - 1, monitor.bottom},
                                                 FrameResult::kNoNewFrame);
                                           }),
                            [&] { return now; });
    ASSERT_TRUE(capture.Init(regions));
    EXPECT_EQ(capture.BlittedOutputs(), 1u);
    EXPECT_EQ(tries, 1);
    for (int tick = 0; tick < 30; ++tick) EXPECT_NE(capture.CaptureFrame(), FrameResult::kFailed);
    now += 29999;
    EXPECT_NE(capture.CaptureFrame(), FrameResult::kFailed);
    EXPECT_TRUE(capture.Init(regions));  // a new set-up within the 30 s does not try either
    EXPECT_EQ(capture.BlittedOutputs(), 1u);
    EXPECT_EQ(tries, 1);
    now += 1;
    EXPECT_NE(capture.CaptureFrame(), FrameResult::kFailed);
    EXPECT_EQ(tries, 2);
    EXPECT_NE(capture.CaptureFrame(), FrameResult::kFailed);
    EXPECT_EQ(tries, 2);
  }
}

// A duplication that is set up for the monitor but fails every capture is not rebuilt on every tick, as the capture
// stream sets up again after each failed pass: the monitor is blitted meanwhile, and duplication is tried again
// 30 s later.
TEST(DesktopCapture, ADuplicationThatFailsEveryCaptureIsTriedAgainOnlyEveryThirtySeconds) {
  const IntRect monitor = PrimaryMonitor();
  const std::vector<IntRect> regions = {{monitor.left + 10, monitor.top + 10, monitor.left + 110, monitor.top + 60}};
  uint64_t now = 100000;
  int tries = 0;
  CDesktopCapture capture(
      CountedListing(tries, [&] { return std::make_unique<FixedResultOutput>(monitor, FrameResult::kFailed); }),
      [&] { return now; });
  // One tick of the capture stream: a failed pass sets up again.
  const auto tick = [&] {
    const FrameResult result = capture.CaptureFrame();
    if (result == FrameResult::kFailed) capture.Init(regions);
    return result;
  };
  ASSERT_TRUE(capture.Init(regions));
  EXPECT_EQ(capture.DuplicatedOutputs(), 1u);
  EXPECT_EQ(tick(), FrameResult::kFailed);
  EXPECT_EQ(capture.BlittedOutputs(), 1u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(tick(), FrameResult::kCaptured);
  EXPECT_EQ(tries, 1);
  now += 30000;
  EXPECT_EQ(tick(), FrameResult::kFailed);  // duplication tried again, and it fails again
  EXPECT_EQ(tries, 2);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(tick(), FrameResult::kCaptured);
  EXPECT_EQ(tries, 2);
}

TEST(CaptureClock, TicksPeriodicallyAndStopsAfterARunningTick) {
  std::atomic<int> ticks{0};
  std::atomic<bool> inLongTick{false};
  std::atomic<bool> longTickDone{false};
  HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CMultimediaCaptureClock clock([&] {
    if (++ticks == 5) {
      inLongTick = true;
      ::WaitForSingleObject(release, 5000);
      longTickDone = true;
    }
  });
  ASSERT_TRUE(clock.Start(33));
  ASSERT_TRUE(probe::WaitUntil([&] { return inLongTick.load(); }, kWaitMs));
  // Stop from another thread while the fifth tick runs: it must wait for that tick.
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    clock.Stop();
    stopped = true;
  });
  ::Sleep(100);  // give a stop that does not wait the chance to return early
  EXPECT_FALSE(stopped.load());
  ::SetEvent(release);
  stopper.join();
  EXPECT_TRUE(longTickDone.load());
  const int atStop = ticks.load();
  ::Sleep(150);  // several periods: no tick may follow the stop
  EXPECT_EQ(ticks.load(), atStop);
  EXPECT_FALSE(clock.IsRunning());
  ::CloseHandle(release);
}

}  // namespace
}  // namespace kestrune

const auto* const kGdiplusEnvironment = ::testing::AddGlobalTestEnvironment(new kestrune::testing::GdiplusForTests);
