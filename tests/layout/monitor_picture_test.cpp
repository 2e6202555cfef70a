// The monitor picture's geometry over synthetic monitor lists: the drawing rectangle, the fitted and centred
// bounding box, the conversions, the bezel's tiles and the looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "layout/monitor_picture.h"
#include "tests/layout/layout_test_support.h"
#include "ui/dpi_percent.h"

namespace kestrune {
namespace {

using testing::Monitor;
using testing::Picture;

TEST(MonitorPicture, TwoMonitorsSideBySideFitTheWidthAndCentreVertically) {
  const MonitorPicture picture =
      Picture({Monitor(0, 0, 1920, 1080, true), Monitor(1920, 0, 3840, 1080)}, 600, 400);
  EXPECT_EQ(picture.DrawingRect(), CFloatRect().SetRect(10, 10, 590, 390));
  EXPECT_NEAR(picture.Scale(), 580.0 / 3840.0, 1e-12);  // 0.151..., the width decides
  EXPECT_EQ(picture.OffsetX(), 0);
  EXPECT_EQ(picture.OffsetY(), 108);  // (int) ((380 - 1080 * 0.151...) / 2)
  EXPECT_EQ(picture.DesktopBounds(), CFloatRect().SetRect(0, 0, 3840, 1080));
  const MonitorRecord& second = picture.Monitors()[1];
  EXPECT_EQ(second.index, 1);
  EXPECT_NEAR(second.canvas.left, 290.0, 1e-4);
  EXPECT_NEAR(second.canvas.top, 108.0, 1e-4);
  EXPECT_NEAR(second.canvas.right, 580.0, 1e-4);
  EXPECT_NEAR(second.canvas.bottom, 108.0 + 1080 * 580.0 / 3840.0, 1e-3);
}

TEST(MonitorPicture, TheBoundingBoxAlwaysHoldsTheDesktopOrigin) {
  struct Case {
    std::vector<MonitorRecord> monitors;
    CFloatRect bounds;
  };
  const Case cases[] = {
      // A monitor left of the primary one widens the box to the left.
      {{Monitor(0, 0, 1920, 1080, true), Monitor(-1280, 0, 0, 1024)}, CFloatRect().SetRect(-1280, 0, 1920, 1080)},
      // One above it widens the box upwards.
      {{Monitor(0, 0, 1920, 1080, true), Monitor(0, -900, 1600, 0)}, CFloatRect().SetRect(0, -900, 1920, 1080)},
      // A box never starts right of or below 0.
      {{Monitor(100, 200, 1100, 900, true)}, CFloatRect().SetRect(0, 0, 1100, 900)},
  };
  for (const Case& c : cases) {
    const MonitorPicture picture = Picture(c.monitors, 600, 400);
    EXPECT_EQ(picture.DesktopBounds(), c.bounds);
    // The left-most monitor starts at the picture's left offset.
    float left = 1e9f;
    for (const MonitorRecord& record : picture.Monitors()) left = std::min(left, record.canvas.left);
    if (c.bounds.left < 0) {
      EXPECT_NEAR(left, picture.OffsetX(), 1e-4);
    }
  }
}

TEST(MonitorPicture, ASmallWindowStillDrawsIntoEightyByEighty) {
  MonitorPicture picture({Monitor(0, 0, 1920, 1080, true)});
  CFloatRect window;
  window.SetRect(20, 30, 100, 90);  // 80 x 60
  picture.SetCreatedRect(window);
  EXPECT_EQ(window, CFloatRect().SetRect(20, 30, 120, 130));  // the caller's rectangle is taken as 100 x 100
  EXPECT_EQ(picture.DrawingRect(), CFloatRect().SetRect(10, 10, 90, 90));
  picture.Resize(50, 300);
  EXPECT_EQ(picture.DrawingRect(), CFloatRect().SetRect(10, 10, 90, 290));
}

TEST(MonitorPicture, AnEmptyBoxDrawsBackgroundOnlyAndKeepsTheLastScale) {
  MonitorPicture picture = Picture({Monitor(0, 0, 1920, 1080, true)}, 600, 400);
  const double scale = picture.Scale();
  const int offsetY = picture.OffsetY();
  const CFloatRect bounds = picture.DesktopBounds();

  picture.Monitors().clear();  // no monitors at all
  EXPECT_FALSE(picture.Layout());
  picture.Monitors() = {Monitor(0, 0, 0, 0, true), Monitor(0, 0, 0, 500)};  // only empty rectangles
  EXPECT_FALSE(picture.Layout());
  EXPECT_EQ(picture.Scale(), scale);
  EXPECT_EQ(picture.OffsetY(), offsetY);
  EXPECT_EQ(picture.DesktopBounds(), bounds);

  // Never drawn: the conversions still give finite numbers.
  MonitorPicture empty;
  EXPECT_FALSE(empty.Layout());
  CFloatRect rect;
  rect.SetRect(10, 10, 20, 20);
  empty.ClientToMonitor(rect);
  EXPECT_TRUE(std::isfinite(rect.left) && std::isfinite(rect.right));
}

TEST(MonitorPicture, ConversionsRoundTripBetweenDesktopAndClient) {
  const MonitorPicture picture =
      Picture({Monitor(0, 0, 2560, 1440, true), Monitor(-1920, 200, 0, 1280), Monitor(2560, -300, 3640, 1620)}, 539,
              289);
  CFloatRect rect;
  rect.SetRect(-1500.25, 250.5, 3000.0, 1500.75);
  const CFloatRect desktop = rect;
  picture.MonitorToClient(rect);
  EXPECT_NEAR(rect.left, picture.OffsetX() + (-1500.25 + 1920) * picture.Scale(), 1e-3);
  rect.OffsetRect(kPictureMargin, kPictureMargin);  // canvas to client
  picture.ClientToMonitor(rect);
  EXPECT_NEAR(rect.left, desktop.left, 0.01);
  EXPECT_NEAR(rect.top, desktop.top, 0.01);
  EXPECT_NEAR(rect.right, desktop.right, 0.01);
  EXPECT_NEAR(rect.bottom, desktop.bottom, 0.01);
}

TEST(MonitorPicture, GetMonitorFallsBackToTheFirstRecordAndAnEmptyListGivesNone) {
  MonitorPicture picture = Picture({Monitor(0, 0, 1920, 1080, true), Monitor(1920, 0, 3840, 1080)}, 600, 400);
  EXPECT_EQ(picture.GetMonitor(1), &picture.Monitors()[1]);
  EXPECT_EQ(picture.GetMonitor(-1), &picture.Monitors()[0]);
  EXPECT_EQ(picture.GetMonitor(2), &picture.Monitors()[0]);
  MonitorPicture empty;
  EXPECT_EQ(empty.GetMonitor(0), nullptr);
  EXPECT_EQ(empty.GetMonitor(-1), nullptr);
  empty.SetMonitorSelected(0, 0);  // nothing to change, and nothing read
}

TEST(MonitorPicture, LooksFollowTheModeAndTheRecord) {
  MonitorPicture picture = Picture({Monitor(0, 0, 1920, 1080, true), Monitor(1920, 0, 3840, 1080)}, 600, 400);
  const MonitorRecord& primary = picture.Monitors()[0];
  const MonitorRecord& other = picture.Monitors()[1];
  const Rgba selectedPen{104, 126, 174};
  const Rgba greyPen{104, 104, 104};

  EXPECT_EQ(LookOf(primary, DrawingMode::kSelectedLook),
            (MonitorLook{true, true, selectedPen, {255, 192, 192}, {52, 63, 155}}));
  EXPECT_EQ(LookOf(other, DrawingMode::kSelectedLook),
            (MonitorLook{true, true, selectedPen, {204, 226, 255}, {52, 63, 155}}));
  EXPECT_EQ(LookOf(primary, DrawingMode::kUnselectedLook),
            (MonitorLook{true, false, greyPen, {152, 152, 152}, {104, 104, 104}}));

  // After every monitor is set unselected, the own look is the light bezel and the grey badge.
  for (int i = 0; i < picture.GetMonitorCount(); ++i) picture.SetMonitorSelected(i, 0);
  picture.SetMonitorSelected(5, 1);  // out of range: nothing
  for (const MonitorRecord& record : picture.Monitors()) {
    EXPECT_EQ(LookOf(record, DrawingMode::kOwnLook), LookOf(record, DrawingMode::kUnselectedLook));
  }
  // A monitor that is not visible is only outlined in its own look; the other modes draw it in full.
  picture.Monitors()[1].visible = 0;
  EXPECT_FALSE(LookOf(picture.Monitors()[1], DrawingMode::kOwnLook).full);
  EXPECT_TRUE(LookOf(picture.Monitors()[1], DrawingMode::kSelectedLook).full);

  picture.Monitors()[1].listMark = 1;
  EXPECT_EQ(NumberColor(picture.Monitors()[1]), (Rgba{128, 255, 128}));
  EXPECT_EQ(OverlayNumberColor(picture.Monitors()[1]), (Rgba{255, 128, 128}));
  EXPECT_EQ(NumberColor(primary), (Rgba{255, 255, 255}));
}

TEST(MonitorPicture, BadgeAndLabelBoxesSitInTheBottomCorners) {
  CFloatRect monitor;
  monitor.SetRect(100, 50, 400, 250);
  const CFloatRect badge = BadgeSquare(monitor);
  EXPECT_EQ(badge, CFloatRect().SetRect(360, 202, 392, 234));
  EXPECT_EQ(BadgeNumberBox(badge), CFloatRect().SetRect(361, 203, 393, 235));
  EXPECT_EQ(PrimaryLabelBox(monitor), CFloatRect().SetRect(105, 215, 405, 245));
}

TEST(BezelTiles, CornersLandInTheCornersAndEdgesRepeat) {
  struct Case {
    CFloatRect rect;
    std::vector<BezelTile> tiles;
  };
  const Case cases[] = {
      // 40.4 wide: columns 0, 1 and the last one pulled back to the right edge; 19.7 high: rows 0 and last.
      {CFloatRect().SetRect(10.5, 20.5, 50.9, 40.2),
       {{0, 0, 10, 20}, {0, 28, 10, 26}, {14, 0, 24, 20}, {14, 28, 24, 26}, {28, 0, 36, 20}, {28, 28, 36, 26}}},
      // Narrower and lower than one tile: only the top-left tile.
      {CFloatRect().SetRect(5, 5, 18, 17), {{0, 0, 5, 5}}},
      // Exactly three tiles wide: the last column overlaps the middle one completely.
      {CFloatRect().SetRect(0, 0, 42, 13),
       {{0, 0, 0, 0}, {14, 0, 14, 0}, {14, 0, 28, 0}, {28, 0, 28, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceBezelTiles(c.rect), c.tiles);
}

TEST(ScalePercent, EffectiveDpiAsPercentOf96RoundedHalfUp) {
  const std::pair<unsigned, int> table[] = {{96, 100}, {110, 115}, {120, 125}, {144, 150}, {168, 175}, {192, 200}};
  for (const auto& [dpi, percent] : table) EXPECT_EQ(ui::ScalePercentOfDpi(dpi), percent) << dpi;
}

}  // namespace
}  // namespace kestrune
