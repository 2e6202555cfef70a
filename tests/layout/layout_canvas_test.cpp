// The layout canvas's model over synthetic monitor lists: default areas, export and import of the blocks,
// regions and hit-testing, snapping, moving an area, the MFCD area's turn and the edge drags.
#include <gtest/gtest.h>

#include "layout/layout_canvas.h"
#include "tests/layout/layout_test_support.h"

namespace kestrune {
namespace {

using testing::CentreOf;
using testing::ClientPointOf;
using testing::Monitor;
using testing::Picture;
using testing::ToCanvas;

// Desktop rectangles after a round trip through the canvas's single-precision coordinates.
constexpr double kRoundTrip = 0.02;

void ExpectDesktop(const CFloatRect& actual, double left, double top, double right, double bottom) {
  EXPECT_NEAR(actual.left, left, kRoundTrip);
  EXPECT_NEAR(actual.top, top, kRoundTrip);
  EXPECT_NEAR(actual.right, right, kRoundTrip);
  EXPECT_NEAR(actual.bottom, bottom, kRoundTrip);
}

struct Exported {
  MonitorLayoutBlock layout;
  MonitorOptionsBlock options;
};

Exported Export(const LayoutCanvas& canvas) {
  Exported blocks;
  EXPECT_EQ(canvas.ExportSettings(&blocks.layout, &blocks.options), 1);
  return blocks;
}

// One primary 1920 x 1080 monitor in a 600 x 400 canvas window, at the default positions.
class OneMonitorCanvas : public ::testing::Test {
 protected:
  MonitorPicture picture = Picture({Monitor(0, 0, 1920, 1080, true)}, 600, 400);
  LayoutCanvas canvas{picture};
  void SetUp() override { canvas.ResetPositions(); }

  // Press at a client point, move through the given points and release.
  void Drag(const IntPoint& from, std::initializer_list<IntPoint> moves) {
    ASSERT_NE(canvas.OnLButtonDown(from), PressResult::kDefault);
    for (const IntPoint& point : moves) EXPECT_TRUE(canvas.OnMouseMove(point));
    EXPECT_TRUE(canvas.OnLButtonUp());
  }
};

TEST_F(OneMonitorCanvas, DefaultPositionsExportToThePrimaryMonitor) {
  canvas.SetKneeboardEnabled(1);
  canvas.SetMfcdEnabled(0, 1);
  canvas.SetMfcdEnabled(1, 0);
  const Exported blocks = Export(canvas);
  ExpectDesktop(blocks.layout.simulatorDesktop, 0, 0, 1920, 1080);
  ExpectDesktop(blocks.layout.centerDesktop, 0, 0, 1920, 1080);
  ExpectDesktop(blocks.layout.mfcdDesktop, 1494, 0, 1920, 922);
  ExpectDesktop(blocks.options.kneeboardDesktop, 1358, 330, 1920, 1080);
  EXPECT_EQ(blocks.layout.simulatorCanvas, canvas.SimulatorArea());
  EXPECT_EQ(blocks.options.kneeboardCanvas, canvas.Kneeboard());
  EXPECT_EQ(blocks.options.kneeboardOn, 1);
  EXPECT_EQ(blocks.options.mfcd1On, 1);
  EXPECT_EQ(blocks.options.mfcd2On, 0);
  EXPECT_EQ(blocks.options.initialised, 1);

  // The least size and the monitors' bounds come from the same drawing pass.
  EXPECT_NEAR(canvas.GetMinSizeRect().Width(), 922 * picture.Scale(), 1e-3);
  EXPECT_EQ(canvas.GetMonitorsBounds(), picture.Monitors()[0].canvas);
}

TEST_F(OneMonitorCanvas, ExportChecksTheBlocksAndLeavesAnUnusedKneeboardAlone) {
  MonitorLayoutBlock layout;
  MonitorOptionsBlock options;
  EXPECT_EQ(canvas.ExportSettings(nullptr, &options), 0);
  layout.size = 99;
  EXPECT_EQ(canvas.ExportSettings(&layout, &options), 0);
  EXPECT_EQ(layout.simulatorDesktop, CFloatRect());  // nothing written
  layout.size = kMonitorLayoutBlockSize;
  EXPECT_EQ(canvas.ExportSettings(&layout, nullptr), 1);

  options.size = 219;
  layout = MonitorLayoutBlock{};
  EXPECT_EQ(canvas.ExportSettings(&layout, &options), 0);
  EXPECT_NE(layout.simulatorDesktop, CFloatRect());  // the layout block is already written

  options = MonitorOptionsBlock{};
  options.kneeboardCanvas.SetRect(1, 2, 3, 4);
  options.kneeboardDesktop.SetRect(5, 6, 7, 8);
  canvas.SetKneeboardEnabled(0);
  EXPECT_EQ(canvas.ExportSettings(&layout, &options), 1);
  EXPECT_EQ(options.kneeboardOn, 0);
  EXPECT_EQ(options.kneeboardCanvas, CFloatRect().SetRect(1, 2, 3, 4));
  EXPECT_EQ(options.kneeboardDesktop, CFloatRect().SetRect(5, 6, 7, 8));
}

TEST_F(OneMonitorCanvas, AnMfcdAreaOfAnySizeExportsAtTheFixedSizeKeepingItsCorner) {
  struct Case {
    CFloatRect desktop;
    double width;
    double height;
  };
  const Case cases[] = {
      {CFloatRect().SetRect(100, 200, 400, 500), 426, 922},     // square: portrait
      {CFloatRect().SetRect(300, 100, 800, 300), 852, 461},     // wider than high: landscape
      {CFloatRect().SetRect(50, 40, 150, 1000), 426, 922},      // higher than wide: portrait
      {CFloatRect().SetRect(1000, 10, 1852, 471), 852, 461},    // already landscape
  };
  for (const Case& c : cases) {
    MonitorLayoutBlock layout;
    layout.simulatorDesktop.SetRect(0, 0, 1920, 1080);
    layout.centerDesktop = layout.simulatorDesktop;
    layout.mfcdDesktop = c.desktop;
    ASSERT_EQ(canvas.ImportSettings(&layout, nullptr), 1);
    const Exported blocks = Export(canvas);
    const CFloatRect& mfcd = blocks.layout.mfcdDesktop;
    EXPECT_NEAR(mfcd.left, c.desktop.left, kRoundTrip);
    EXPECT_NEAR(mfcd.top, c.desktop.top, kRoundTrip);
    // Exact up to the float that holds the right and bottom edges.
    EXPECT_NEAR(mfcd.Width(), c.width, 1e-3);
    EXPECT_NEAR(mfcd.Height(), c.height, 1e-3);
  }
}

TEST_F(OneMonitorCanvas, ImportWritesTheCanvasFieldsAndKeepsAnUnplacedKneeboard) {
  const CFloatRect defaultKneeboard = canvas.Kneeboard();
  MonitorLayoutBlock layout;
  layout.simulatorDesktop.SetRect(100, 50, 1500, 1000);
  layout.centerDesktop.SetRect(200, 100, 1400, 900);
  layout.mfcdDesktop.SetRect(1000, 60, 1426, 982);
  MonitorOptionsBlock options;
  options.kneeboardOn = 1;
  options.mfcd1On = 0;
  options.mfcd2On = 1;
  options.kneeboardCanvas.SetRect(7, 7, 9, 9);
  ASSERT_EQ(canvas.ImportSettings(&layout, &options), 1);

  EXPECT_EQ(layout.simulatorCanvas, ToCanvas(picture, 100, 50, 1500, 1000));
  EXPECT_EQ(canvas.SimulatorArea(), layout.simulatorCanvas);
  EXPECT_EQ(canvas.CenterViewport(), ToCanvas(picture, 200, 100, 1400, 900));
  EXPECT_EQ(canvas.MfcdArea(), layout.mfcdCanvas);
  // A zero desktop kneeboard keeps the default, which is written into the block's canvas field.
  EXPECT_EQ(canvas.Kneeboard(), defaultKneeboard);
  EXPECT_EQ(options.kneeboardCanvas, defaultKneeboard);
  EXPECT_EQ(canvas.KneeboardOn(), 1);
  EXPECT_EQ(canvas.MfcdOn(0), 0);
  EXPECT_EQ(canvas.MfcdOn(1), 1);

  // A placed kneeboard comes back also while it is off.
  options.kneeboardOn = 0;
  options.kneeboardDesktop.SetRect(10, 20, 572, 770);
  ASSERT_EQ(canvas.ImportSettings(&layout, &options), 1);
  EXPECT_EQ(canvas.Kneeboard(), ToCanvas(picture, 10, 20, 572, 770));
  EXPECT_EQ(options.kneeboardCanvas, canvas.Kneeboard());
  EXPECT_EQ(canvas.KneeboardOn(), 0);

  EXPECT_EQ(canvas.ImportSettings(nullptr, &options), 0);
  layout.size = 0;
  EXPECT_EQ(canvas.ImportSettings(&layout, &options), 0);
  layout.size = kMonitorLayoutBlockSize;
  options.size = 0;
  EXPECT_EQ(canvas.ImportSettings(&layout, &options), 0);
}

TEST_F(OneMonitorCanvas, RegionsAreTestedInNumberOrder) {
  // The simulator area's and the Center viewport's right grips lie inside the MFCD area: they are hit as grips.
  for (int region : {kRegionSimulatorRight, kRegionCenterRight}) {
    const IntPoint grip = CentreOf(canvas, region);
    EXPECT_EQ(canvas.GetRegionRect(kRegionMfcd).PtInRect(grip), 1);
    EXPECT_EQ(canvas.HitTest(grip), region);
  }
  for (int region = kRegionSimulatorLeft; region <= kRegionMfcd; ++region) {
    EXPECT_EQ(canvas.HitTest(CentreOf(canvas, region)), region) << region;
  }
  // The two areas are equal by default; the Center viewport's body comes first.
  EXPECT_EQ(canvas.HitTest(ClientPointOf(picture, 300, 300)), kRegionCenterBody);
  EXPECT_EQ(canvas.HitTest({2, 2}), kRegionNone);

  // A kneeboard that is off is never hit, not even at the empty rectangle's corner.
  EXPECT_EQ(canvas.GetRegionRect(kRegionKneeboard), CFloatRect());
  EXPECT_NE(canvas.HitTest({0, 0}), kRegionKneeboard);
  canvas.SetKneeboardEnabled(1);
  const IntPoint inKneeboard = ClientPointOf(picture, 1400, 1000);
  EXPECT_EQ(canvas.HitTest(inKneeboard), kRegionKneeboard);
  canvas.SetKneeboardEnabled(0);
  EXPECT_EQ(canvas.HitTest(inKneeboard), kRegionCenterBody);
  EXPECT_EQ(canvas.GetRegionRect(kRegionNone), CFloatRect());
  EXPECT_EQ(canvas.GetRegionRect(99), CFloatRect());
}

TEST_F(OneMonitorCanvas, GripsSitBesideTheMiddleOfTheirEdges) {
  const CFloatRect s = canvas.GetRegionRect(kRegionSimulatorBody);
  const IntPoint c = s.CenterPoint();
  EXPECT_EQ(canvas.GetRegionRect(kRegionSimulatorLeft), CFloatRect().SetRect(s.left, c.y - 20, s.left + 8, c.y - 8));
  EXPECT_EQ(canvas.GetRegionRect(kRegionSimulatorTop), CFloatRect().SetRect(c.x + 8, s.top, c.x + 20, s.top + 8));
  EXPECT_EQ(canvas.GetRegionRect(kRegionCenterLeft), CFloatRect().SetRect(s.left, c.y + 8, s.left + 8, c.y + 20));
  EXPECT_EQ(canvas.GetRegionRect(kRegionCenterBottom),
            CFloatRect().SetRect(c.x + 8, s.bottom - 8, c.x + 20, s.bottom));
  const CFloatRect mfcd = canvas.GetRegionRect(kRegionMfcd);
  EXPECT_EQ(canvas.OrientationCorner(), CFloatRect().SetRect(mfcd.left, mfcd.top, mfcd.left + 18, mfcd.top + 18));
}

TEST_F(OneMonitorCanvas, CursorsFollowTheRegions) {
  const CFloatRect corner = canvas.OrientationCorner();
  const std::pair<IntPoint, CanvasCursor> table[] = {
      {CentreOf(canvas, kRegionSimulatorLeft), CanvasCursor::kSizeWestEast},
      {CentreOf(canvas, kRegionCenterRight), CanvasCursor::kSizeWestEast},
      {CentreOf(canvas, kRegionSimulatorBottom), CanvasCursor::kSizeNorthSouth},
      {CentreOf(canvas, kRegionCenterTop), CanvasCursor::kSizeNorthSouth},
      {CentreOf(canvas, kRegionMfcd), CanvasCursor::kSizeAll},
      {{TruncateToInt(corner.left) + 3, TruncateToInt(corner.top) + 3}, CanvasCursor::kHand},
      {ClientPointOf(picture, 300, 300), CanvasCursor::kDefault},
      {{1, 1}, CanvasCursor::kDefault},
  };
  for (const auto& [point, cursor] : table) EXPECT_EQ(canvas.CursorAt(point), cursor);
}

TEST_F(OneMonitorCanvas, TheOrientationCornerTurnsTheMfcdAreaBackOntoItsMonitor) {
  const CFloatRect before = canvas.MfcdArea();
  const CFloatRect corner = canvas.OrientationCorner();
  const IntPoint press{TruncateToInt(corner.left) + 2, TruncateToInt(corner.top) + 2};
  EXPECT_EQ(canvas.OnLButtonDown(press), PressResult::kTurned);
  EXPECT_TRUE(canvas.Dragging());  // moving on with the button held drags the area
  const CFloatRect after = canvas.MfcdArea();
  EXPECT_NEAR(after.Width(), 2 * before.Width(), 1e-3);
  EXPECT_NEAR(after.Height(), before.Height() / 2, 1e-3);
  // Twice as wide it stuck out past the monitor's right edge: pushed back, top kept.
  EXPECT_FLOAT_EQ(after.right, picture.Monitors()[0].canvas.right);
  EXPECT_FLOAT_EQ(after.top, before.top);
  EXPECT_TRUE(canvas.OnLButtonUp());
  const Exported blocks = Export(canvas);
  EXPECT_DOUBLE_EQ(blocks.layout.mfcdDesktop.Width(), 852);
  EXPECT_DOUBLE_EQ(blocks.layout.mfcdDesktop.Height(), 461);
  EXPECT_NEAR(blocks.layout.mfcdDesktop.left, 1920 - 852, kRoundTrip);

  // And back at the corner's new place: half as wide, twice as high.
  const CFloatRect moved = canvas.OrientationCorner();
  EXPECT_EQ(canvas.OnLButtonDown({TruncateToInt(moved.left) + 2, TruncateToInt(moved.top) + 2}), PressResult::kTurned);
  EXPECT_NEAR(canvas.MfcdArea().Width(), before.Width(), 1e-3);
  EXPECT_NEAR(canvas.MfcdArea().Height(), before.Height(), 1e-3);
}

TEST_F(OneMonitorCanvas, TheLeftEdgeStopsAtTheLeastWidthAndTheViewportFollows) {
  const CFloatRect before = canvas.SimulatorArea();
  Drag(CentreOf(canvas, kRegionSimulatorLeft), {ClientPointOf(picture, 500, 540), ClientPointOf(picture, 1700, 540)});
  const double least = canvas.GetMinSizeRect().Width();
  EXPECT_FLOAT_EQ(canvas.SimulatorArea().right, before.right);
  EXPECT_NEAR(canvas.SimulatorArea().Width(), least, 1e-3);
  EXPECT_FLOAT_EQ(canvas.CenterViewport().left, canvas.SimulatorArea().left);
  EXPECT_NEAR(canvas.CenterViewport().Width(), least, 1e-3);
  const Exported blocks = Export(canvas);
  ExpectDesktop(blocks.layout.simulatorDesktop, 1920 - 922, 0, 1920, 1080);
  ExpectDesktop(blocks.layout.centerDesktop, 1920 - 922, 0, 1920, 1080);
}

TEST_F(OneMonitorCanvas, ViewportEdgesStayInsideTheSimulatorAreaAtTheLeastSize) {
  // Up past the simulator area's top: clamped to it.
  Drag(CentreOf(canvas, kRegionCenterTop), {ClientPointOf(picture, 960, 300), {300, 0}});
  EXPECT_FLOAT_EQ(canvas.CenterViewport().top, canvas.SimulatorArea().top);
  // Down past the least height: the top stops there.
  Drag(CentreOf(canvas, kRegionCenterTop), {ClientPointOf(picture, 960, 1000)});
  EXPECT_NEAR(canvas.CenterViewport().Height(), canvas.GetMinSizeRect().Height(), 1e-3);
  EXPECT_FLOAT_EQ(canvas.CenterViewport().bottom, canvas.SimulatorArea().bottom);
  // Pressing the viewport's body moves nothing, yet every move still reports a change.
  const CFloatRect center = canvas.CenterViewport();
  ASSERT_EQ(canvas.OnLButtonDown(ClientPointOf(picture, 300, 900)), PressResult::kCapture);
  EXPECT_TRUE(canvas.OnMouseMove(ClientPointOf(picture, 600, 950)));
  EXPECT_TRUE(canvas.OnLButtonUp());
  EXPECT_EQ(canvas.CenterViewport(), center);
  EXPECT_FALSE(canvas.OnMouseMove(ClientPointOf(picture, 700, 950)));  // not dragging
  EXPECT_FALSE(canvas.OnLButtonUp());
}

// Two 1920 x 1080 monitors side by side, the simulator area over both, the MFCD area on the right one.
class TwoMonitorCanvas : public OneMonitorCanvas {
 protected:
  void SetUp() override {
    picture = Picture({Monitor(0, 0, 1920, 1080, true), Monitor(1920, 0, 3840, 1080)}, 600, 400);
    canvas.ResetPositions();
    MonitorLayoutBlock layout;
    layout.simulatorDesktop.SetRect(0, 0, 3840, 1080);
    layout.centerDesktop.SetRect(0, 0, 1920, 1080);
    layout.mfcdDesktop.SetRect(3000, 0, 3426, 922);
    ASSERT_EQ(canvas.ImportSettings(&layout, nullptr), 1);
  }
};

TEST_F(TwoMonitorCanvas, TheRightEdgePushesTheMfcdAreaUntilItNoLongerFitsOnItsMonitor) {
  const IntPoint grip = CentreOf(canvas, kRegionSimulatorRight);
  ASSERT_EQ(canvas.OnLButtonDown(grip), PressResult::kCapture);
  // Across the MFCD area: it is pushed left with the edge.
  canvas.OnMouseMove(ClientPointOf(picture, 3300, 540));
  EXPECT_FLOAT_EQ(canvas.MfcdArea().right, canvas.SimulatorArea().right);
  EXPECT_NEAR(canvas.MfcdArea().Width(), 426 * picture.Scale(), 1e-3);
  // On towards the monitor's left edge: the area no longer fits on the right monitor's part, so the edge stops
  // at that monitor's left + the area's width.
  canvas.OnMouseMove(ClientPointOf(picture, 2100, 540));
  EXPECT_TRUE(canvas.OnLButtonUp());
  const CFloatRect second = picture.Monitors()[1].canvas;
  EXPECT_NEAR(canvas.SimulatorArea().right, second.left + 426 * picture.Scale(), 1e-3);
  EXPECT_FLOAT_EQ(canvas.MfcdArea().left, second.left);
  const Exported blocks = Export(canvas);
  ExpectDesktop(blocks.layout.simulatorDesktop, 0, 0, 1920 + 426, 1080);
  ExpectDesktop(blocks.layout.mfcdDesktop, 1920, 0, 1920 + 426, 922);
}

TEST_F(TwoMonitorCanvas, TheMfcdAreaFollowsTheMouseOnlyOntoAMonitorWhereItFits) {
  const IntPoint start = CentreOf(canvas, kRegionMfcd);
  ASSERT_EQ(canvas.OnLButtonDown(start), PressResult::kCapture);
  const IntPoint onFirst = ClientPointOf(picture, 900, 400);
  canvas.OnMouseMove(onFirst);
  EXPECT_TRUE(canvas.OnLButtonUp());
  // It fits on the first monitor's part of the simulator area: it followed the mouse there.
  const CFloatRect first = picture.Monitors()[0].canvas;
  EXPECT_LE(canvas.MfcdArea().right, first.right);
  EXPECT_NEAR(canvas.MfcdArea().CenterPoint().x - start.x + kPictureMargin, onFirst.x - start.x, 1.5);

  // Narrow the simulator area so that only 300 desktop pixels of the second monitor remain in it; an MFCD area
  // dragged there stays on the first monitor, pushed against its right edge.
  MonitorLayoutBlock layout;
  layout.simulatorDesktop.SetRect(0, 0, 2220, 1080);
  layout.centerDesktop.SetRect(0, 0, 1920, 1080);
  layout.mfcdDesktop.SetRect(500, 0, 926, 922);
  ASSERT_EQ(canvas.ImportSettings(&layout, nullptr), 1);
  ASSERT_EQ(canvas.OnLButtonDown(CentreOf(canvas, kRegionMfcd)), PressResult::kCapture);
  canvas.OnMouseMove(ClientPointOf(picture, 2100, 400));
  EXPECT_TRUE(canvas.OnLButtonUp());
  EXPECT_FLOAT_EQ(canvas.MfcdArea().right, first.right);
}

TEST(LayoutCanvasDragRegion, OffEveryMonitorNothingMoves) {
  const MonitorPicture picture = Picture({Monitor(0, 0, 1920, 1080, true)}, 600, 400);
  LayoutCanvas canvas(picture);
  canvas.ResetPositions();
  CFloatRect away;
  away.SetRect(-500, -500, -400, -300);
  const CFloatRect before = away;
  EXPECT_FALSE(canvas.DragRegion(away, {5, 5}, {-100, -100}));
  EXPECT_EQ(away, before);
  // The mouse on a monitor is enough: the area is brought onto it.
  EXPECT_TRUE(canvas.DragRegion(away, {0, 0}, ClientPointOf(picture, 100, 100)));
  EXPECT_FLOAT_EQ(away.left, picture.Monitors()[0].canvas.left);
}

TEST(LayoutCanvasSnap, WithinFivePixelsOfAnEdgeTheEarliestMonitorWins) {
  // Scale 0.5: the first monitor's right edge at canvas x 500, the second's left edge at 504.
  const MonitorPicture picture =
      Picture({Monitor(0, 0, 1000, 1000, true), Monitor(1008, 0, 2000, 1000)}, 1020, 1020);
  ASSERT_DOUBLE_EQ(picture.Scale(), 0.5);
  const LayoutCanvas canvas(picture);
  struct Case {
    float value;
    bool snapped;
    float result;
  };
  const Case horizontal[] = {
      {-4.9f, true, 0.0f},   {4.9f, true, 0.0f},     {5.0f, false, 5.0f},    {495.0f, true, 500.0f},
      {502.0f, true, 500.0f},  // both edges within reach: the first monitor's wins
      {505.0f, true, 504.0f},  {508.9f, true, 504.0f}, {509.0f, false, 509.0f}, {996.0f, true, 1000.0f},
  };
  for (const Case& c : horizontal) {
    float value = c.value;
    EXPECT_EQ(canvas.SnapToMonitors(&value, false), c.snapped) << c.value;
    EXPECT_FLOAT_EQ(value, c.result) << c.value;
  }
  const float top = static_cast<float>(picture.OffsetY());
  float value = top + 3;
  EXPECT_TRUE(canvas.SnapToMonitors(&value, true));
  EXPECT_FLOAT_EQ(value, top);
  value = top + 498;
  EXPECT_TRUE(canvas.SnapToMonitors(&value, true));
  EXPECT_FLOAT_EQ(value, top + 500);
}

TEST(LayoutCanvasSplit, TheMfcdAreaSplitsAlongItsLongerSide) {
  const auto portrait = SplitMfcdArea(CFloatRect().SetRect(10, 20, 40, 90));
  EXPECT_EQ(portrait[0], CFloatRect().SetRect(10, 20, 40, 55));
  EXPECT_EQ(portrait[1], CFloatRect().SetRect(10, 55, 40, 90));
  const auto square = SplitMfcdArea(CFloatRect().SetRect(0, 0, 50, 50));
  EXPECT_EQ(square[0], CFloatRect().SetRect(0, 0, 25, 50));  // not higher than wide: left and right
  EXPECT_EQ(PaintBox(CFloatRect().SetRect(10.7, 20.2, 50.5, 30.9)), (PixelBox{10, 20, 38, 9}));
}

// Four monitors, the MFCD area's centre on a monitor that holds only a strip of the simulator area: pushing the
// area down ahead of the top edge would set the edge below the simulator area's bottom. A move that would leave
// an area with a negative size is not made.
TEST(LayoutCanvasSoundness, APushThatWouldTurnTheSimulatorAreaInsideOutIsNotMade) {
  const MonitorPicture picture = Picture({Monitor(0, 0, 3840, 2160), Monitor(-1072, -342, 8, 1578, true),
                                          Monitor(-82, 2160, 1838, 3240), Monitor(-387, 1560, 413, 2160)},
                                         612, 360);
  LayoutCanvas canvas(picture);
  canvas.ResetPositions();
  // The MFCD area reaches a hair above the simulator area, so the top edge pushes it.
  MonitorLayoutBlock layout;
  layout.simulatorDesktop.SetRect(-771.906, -342, 3840, 580);
  layout.centerDesktop.SetRect(-771.906, -342, 150.094, 580);
  layout.mfcdDesktop.SetRect(-844, -342.01, -418, 580);
  MonitorOptionsBlock options;
  options.kneeboardOn = 1;
  options.kneeboardDesktop.SetRect(-554, 828, 8, 1578);
  ASSERT_EQ(canvas.ImportSettings(&layout, &options), 1);

  ASSERT_EQ(canvas.OnLButtonDown({333, 14}), PressResult::kCapture);
  ASSERT_EQ(canvas.DraggedRegion(), kRegionSimulatorTop);
  EXPECT_TRUE(canvas.OnMouseMove({341, -47}));  // still reported: the parent refreshes as after any move
  for (const CFloatRect* area : {&canvas.SimulatorArea(), &canvas.CenterViewport(), &canvas.MfcdArea()}) {
    EXPECT_GE(area->Width(), 0.0);
    EXPECT_GE(area->Height(), 0.0);
  }
  EXPECT_EQ(canvas.SimulatorArea(), layout.simulatorCanvas);  // the move was not made
}

}  // namespace
}  // namespace kestrune
