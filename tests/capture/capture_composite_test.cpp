// The capture pass over several outputs: each part lands in its region's image, an idle output keeps its old
// pixels while the others are captured, and a region is captured only once all its parts have arrived. Also when
// the capture tries desktop duplication again.
#include "capture/capture_composite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrune {
namespace {

// An output that paints its whole rectangle in one colour each time it delivers.
class SolidSource final : public IFrameSource {
 public:
  SolidSource(IntRect rect, FrameResult* result, uint32_t* colour) : rect_(rect), result_(result), colour_(colour) {}
  IntRect DesktopRect() const override { return rect_; }
  FrameResult CaptureInto(const CompositeView& composite, IntPoint origin, const std::vector<CapturePart>&) override {
    if (*result_ != FrameResult::kCaptured) return *result_;
    for (int y = rect_.top; y < rect_.bottom; ++y) {
      for (int x = rect_.left; x < rect_.right; ++x) {
        composite.bits[static_cast<size_t>((y - origin.y) * composite.width + (x - origin.x))] = *colour_;
      }
    }
    return FrameResult::kCaptured;
  }

 private:
  IntRect rect_;
  FrameResult* result_;
  uint32_t* colour_;
};

uint16_t PixelOf(const Rgb555Image& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y * image.stride() + x)];
}

struct CompositeFixture : ::testing::Test {
  // Two 40 x 30 monitors side by side; region 0 spans both, region 1 lies on the right one only.
  FrameResult leftResult = FrameResult::kCaptured;
  FrameResult rightResult = FrameResult::kCaptured;
  uint32_t leftColour = 0x00F80000;  // red
  uint32_t rightColour = 0x000000F8; // blue
  CaptureComposite composite;

  void SetUp() override {
    composite.SetRegions({{30, 10, 50, 20}, {45, 0, 55, 10}});
    std::vector<std::unique_ptr<IFrameSource>> sources;
    sources.push_back(std::make_unique<SolidSource>(IntRect{0, 0, 40, 30}, &leftResult, &leftColour));
    sources.push_back(std::make_unique<SolidSource>(IntRect{40, 0, 80, 30}, &rightResult, &rightColour));
    sources.push_back(std::make_unique<SolidSource>(IntRect{0, 30, 40, 60}, &leftResult, &leftColour));  // no part
    composite.SetSources(std::move(sources));
  }
};

TEST_F(CompositeFixture, EachPartLandsInItsRegionAtTheRegionsOffsets) {
  EXPECT_EQ(composite.SourceCount(), 2u);
  EXPECT_EQ(composite.DesktopRect(), (IntRect{0, 0, 80, 30}));
  EXPECT_EQ(composite.Capture(), FrameResult::kCaptured);
  const Rgb555Image& spanning = *composite.Image(0);
  EXPECT_EQ(spanning.width, 20);
  EXPECT_EQ(PixelOf(spanning, 0, 0), 0x7C00);   // desktop x 30: left monitor
  EXPECT_EQ(PixelOf(spanning, 9, 9), 0x7C00);   // desktop x 39
  EXPECT_EQ(PixelOf(spanning, 10, 0), 0x001F);  // desktop x 40: right monitor
  EXPECT_EQ(PixelOf(*composite.Image(1), 0, 0), 0x001F);
  EXPECT_TRUE(composite.IsRegionCaptured(0));
  EXPECT_TRUE(composite.IsRegionCaptured(1));
  EXPECT_FALSE(composite.IsRegionCaptured(2));
}

TEST_F(CompositeFixture, AnIdleOutputKeepsItsPixelsAndTheOtherIsStillCaptured) {
  composite.Capture();
  leftResult = FrameResult::kNoNewFrame;
  leftColour = 0x0000F800;
  rightColour = 0x00F8F8F8;
  EXPECT_EQ(composite.Capture(), FrameResult::kCaptured);
  EXPECT_EQ(PixelOf(*composite.Image(0), 0, 0), 0x7C00);  // old red kept
  EXPECT_EQ(PixelOf(*composite.Image(0), 10, 0), 0x7FFF);
  EXPECT_EQ(PixelOf(*composite.Image(1), 3, 3), 0x7FFF);
  rightResult = FrameResult::kNoNewFrame;
  EXPECT_EQ(composite.Capture(), FrameResult::kNoNewFrame);
}

TEST_F(CompositeFixture, ARegionIsCapturedOnlyOnceEveryPartHasArrived) {
  leftResult = FrameResult::kNoNewFrame;
  composite.Capture();
  EXPECT_FALSE(composite.IsRegionCaptured(0));  // its left part is still black
  EXPECT_TRUE(composite.IsRegionCaptured(1));
  leftResult = FrameResult::kFailed;
  EXPECT_EQ(composite.Capture(), FrameResult::kFailed);
  EXPECT_EQ(PixelOf(*composite.Image(1), 0, 0), 0x001F);  // the right output was still captured
  composite.SetRegions({{30, 10, 50, 20}});
  EXPECT_FALSE(composite.IsRegionCaptured(0));
  EXPECT_EQ(composite.Capture(), FrameResult::kFailed);  // new regions: no outputs, no composite yet
}

// Whatever left an output to GDI blits (a refused duplication, an output DXGI does not list, or lists with another
// rectangle than its monitor's) or found no output at all, duplication is tried again only 30 s later, by a
// capture pass or a new set-up alike. A try that duplicated every output it needed is not repeated.
TEST(DuplicationRetry, ATryThatLeftOutputsToBlitsIsRepeatedOnlyAfterThirtySeconds) {
  struct Case {
    const char* name;
    size_t duplicated;
    size_t blitted;
    bool retried;
  };
  const Case cases[] = {
      {"every output duplicated", 2, 0, false},
      {"no output listed or duplicated, one blitted", 0, 1, true},
      {"one duplicated, one blitted", 1, 1, true},
      {"no output at all", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t now = 5000;
    DuplicationRetry retry([&] { return now; });
    EXPECT_TRUE(retry.MayTry());  // the first set-up always tries
    EXPECT_FALSE(retry.Due());
    retry.Tried(c.duplicated, c.blitted);
    for (const uint64_t later : {5000u, 5001u, 20000u, 34999u}) {
      now = later;
      EXPECT_EQ(retry.MayTry(), !c.retried) << later;
      EXPECT_FALSE(retry.Due()) << later;
    }
    now = 35000;
    EXPECT_TRUE(retry.MayTry());
    EXPECT_EQ(retry.Due(), c.retried);
    now = 900000;
    EXPECT_EQ(retry.Due(), c.retried);

    retry.Tried(1, 0);  // a later try that duplicated everything
    EXPECT_TRUE(retry.MayTry());
    EXPECT_FALSE(retry.Due());
  }
}

// A duplication that was set up for every output but fails its first capture pass would fail again on every
// rebuild: the next set-up blits, and duplication is tried again 30 s later. One that has captured is set up again
// at once when it fails, and a pass that fails without any duplication changes nothing.
TEST(DuplicationRetry, ADuplicationThatFailsItsFirstCaptureIsRepeatedOnlyAfterThirtySeconds) {
  uint64_t now = 5000;
  DuplicationRetry retry([&] { return now; });
  retry.Tried(2, 0);
  retry.Captured(true);
  EXPECT_FALSE(retry.MayTry());
  now = 34999;
  EXPECT_FALSE(retry.MayTry());
  EXPECT_FALSE(retry.Due());
  now = 35000;
  EXPECT_TRUE(retry.MayTry());
  EXPECT_TRUE(retry.Due());

  retry.Tried(2, 0);
  retry.Captured(false);
  retry.Captured(true);
  EXPECT_TRUE(retry.MayTry());
  EXPECT_FALSE(retry.Due());

  retry.Tried(0, 1);
  now += kDuplicationRetryMs;
  retry.Captured(true);
  EXPECT_TRUE(retry.MayTry());
  EXPECT_TRUE(retry.Due());
}

}  // namespace
}  // namespace kestrune
