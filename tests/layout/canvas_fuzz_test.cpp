// Random drags over random monitor layouts: whatever the mouse does, no area of the canvas is ever left with a
// negative or undefined size. Checked after every press, move and release.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "layout/layout_canvas.h"
#include "tests/layout/layout_test_support.h"

namespace kestrune {
namespace {

using testing::Monitor;

bool Sound(const CFloatRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
         r.Width() >= 0.0 && r.Height() >= 0.0;
}

// One to four monitors of common sizes, each placed against a side of one placed before it (sometimes with a
// gap or an overlap), the primary one among them.
std::vector<MonitorRecord> RandomLayout(std::mt19937& random) {
  static const int sizes[][2] = {{1920, 1080}, {2560, 1440}, {1280, 1024}, {1080, 1920}, {3840, 2160}, {800, 600}};
  std::uniform_int_distribution<int> count(1, 4);
  std::uniform_int_distribution<int> size(0, 5);
  std::uniform_int_distribution<int> side(0, 3);
  std::uniform_int_distribution<int> shift(-400, 400);
  std::vector<MonitorRecord> monitors;
  const int n = count(random);
  for (int i = 0; i < n; ++i) {
    const auto& s = sizes[size(random)];
    int left = 0;
    int top = 0;
    if (i > 0) {
      const IntRect& base = monitors[std::uniform_int_distribution<size_t>(0, monitors.size() - 1)(random)].monitor;
      switch (side(random)) {
        case 0: left = base.right; top = base.top + shift(random); break;
        case 1: left = base.left - s[0]; top = base.top + shift(random); break;
        case 2: left = base.left + shift(random); top = base.bottom; break;
        default: left = base.left + shift(random); top = base.top - s[1]; break;
      }
      left += shift(random) / 20;  // a small gap or overlap now and then
    }
    monitors.push_back(Monitor(left, top, left + s[0], top + s[1]));
  }
  monitors[std::uniform_int_distribution<size_t>(0, monitors.size() - 1)(random)].primary = 1;
  return monitors;
}

TEST(LayoutCanvasFuzz, RandomDragsNeverLeaveAnAreaWithANegativeOrUndefinedSize) {
  std::mt19937 random(20261214);
  constexpr int kLayouts = 300;
  constexpr int kDragsPerLayout = 40;
  int moves = 0;
  for (int layoutCase = 0; layoutCase < kLayouts; ++layoutCase) {
    std::uniform_int_distribution<int> windowSide(60, 900);
    const MonitorPicture picture = testing::Picture(RandomLayout(random), windowSide(random), windowSide(random));
    LayoutCanvas canvas(picture);
    canvas.ResetPositions();
    canvas.SetKneeboardEnabled(layoutCase % 2);
    const CFloatRect& drawing = picture.DrawingRect();
    std::uniform_int_distribution<int> anyX(-50, TruncateToInt(drawing.right) + 50);
    std::uniform_int_distribution<int> anyY(-50, TruncateToInt(drawing.bottom) + 50);
    std::uniform_int_distribution<int> region(0, kRegionNone);
    std::uniform_int_distribution<int> steps(1, 8);

    const auto check = [&](const char* after) {
      for (const CFloatRect* area :
           {&canvas.SimulatorArea(), &canvas.CenterViewport(), &canvas.MfcdArea(), &canvas.Kneeboard()}) {
        ASSERT_TRUE(Sound(*area)) << after << " in layout " << layoutCase << ": " << area->left << ", "
                                  << area->top << ", " << area->right << ", " << area->bottom;
      }
    };
    for (int drag = 0; drag < kDragsPerLayout; ++drag) {
      // Press on a region's grip or corner most of the time, anywhere otherwise.
      const int target = region(random);
      IntPoint press{anyX(random), anyY(random)};
      if (target < kRegionNone) {
        const CFloatRect rect = target == kRegionMfcd && drag % 3 == 0 ? canvas.OrientationCorner()
                                                                        : canvas.GetRegionRect(target);
        press = {TruncateToInt((rect.left + rect.right) / 2), TruncateToInt((rect.top + rect.bottom) / 2)};
      }
      canvas.OnLButtonDown(press);
      check("press");
      for (int step = steps(random); step > 0; --step) {
        canvas.OnMouseMove({anyX(random), anyY(random)});
        ++moves;
        check("move");
      }
      canvas.OnLButtonUp();
      check("release");
      MonitorLayoutBlock layout;
      MonitorOptionsBlock options;
      ASSERT_EQ(canvas.ExportSettings(&layout, &options), 1);
      for (const CFloatRect* desktop : {&layout.simulatorDesktop, &layout.centerDesktop, &layout.mfcdDesktop}) {
        ASSERT_TRUE(Sound(*desktop));
      }
    }
  }
  EXPECT_GT(moves, kLayouts * kDragsPerLayout);
}

}  // namespace
}  // namespace kestrune
