// The monitor picture and the layout canvas as real child windows under wine: mouse messages posted to control
// 4660 drag the areas, the parent hears WM_SETUP_CHANGED, the blocks match the model's for the same moves, and
// thousands of drags and paints leave the process's GDI object count where it was.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/monitor_canvas_win32.h"
#include "layout/monitor_names_win32.h"
#include "resources/resource_ids.h"
#include "simsetup/monitor_list_win32.h"
#include "tests/layout/layout_test_support.h"
#include "tests/support/message_pump_win32.h"
#include "tools/probe/gdi_objects_win32.h"
#include "ui/gdi.h"

namespace kestrune {
namespace {

using testing::Monitor;
using testing::PumpPending;
using testing::PumpUntil;

constexpr wchar_t kParentClass[] = L"KestruneCanvasTestParent";
constexpr DWORD kWaitMs = 5000;

// The dialog's stand-in: a top-level window that counts the canvas's WM_SETUP_CHANGED.
class ParentWindow : public ui::Wnd {
 public:
  bool Create() {
    ui::RegisterWindowClass(kParentClass, 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return ui::Wnd::Create(kParentClass, L"canvas test", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 640, 440}, nullptr, 0);
  }
  int setupChanged = 0;

 protected:
  const ui::MessageMap* Messages() const override {
    static const ui::MessageEntry entries[] = {ui::OnMessage(WM_SETUP_CHANGED, &ParentWindow::OnSetupChanged)};
    static const ui::MessageMap map{ui::Wnd::Messages(), entries};
    return &map;
  }

 private:
  void OnSetupChanged(ui::Message& message) {
    ++setupChanged;
    message.result = 0;
  }
};

std::vector<MonitorRecord> TwoMonitors() {
  return {Monitor(0, 0, 1920, 1080, true), Monitor(1920, 0, 3840, 1080)};
}

// The canvas's window rectangle in the parent, 600 x 400 as in the export-settings dialog's placeholder.
CFloatRect CanvasRect() {
  CFloatRect rect;
  rect.SetRect(20, 20, 620, 420);
  return rect;
}

LPARAM PointParam(const IntPoint& p) { return MAKELPARAM(p.x, p.y); }

class CanvasWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdiplus.Ok());
    ASSERT_TRUE(parent.Create());
    ASSERT_EQ(canvas.Create(parent.Handle(), kCanvasControlId, IDB_BEZEL_SELECTED, IDB_BEZEL, CanvasRect()), 1);
    control = ::GetDlgItem(parent.Handle(), kCanvasControlId);
    ASSERT_EQ(control, canvas.Handle());
    ::UpdateWindow(parent.Handle());
    // Whatever the real pointer made of the new windows is handled before any posted drag begins: posted
    // messages come before input, so a late pointer move could otherwise land in the middle of a drag.
    PumpPending();
  }
  void TearDown() override {
    canvas.Destroy();
    parent.Destroy();
  }

  // Posts a press, moves and a release to control 4660 and waits until the parent heard every change.
  void PostDrag(const IntPoint& from, const std::vector<IntPoint>& moves, int changesFromPress = 0) {
    const int expected = parent.setupChanged + changesFromPress + static_cast<int>(moves.size());
    ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(from));
    for (const IntPoint& p : moves) ::PostMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, PointParam(p));
    ::PostMessageW(control, WM_LBUTTONUP, 0, PointParam(moves.empty() ? from : moves.back()));
    ASSERT_TRUE(PumpUntil([&] { return parent.setupChanged == expected && !canvas.Canvas().Dragging(); }, kWaitMs));
  }

  ui::GdiplusSession gdiplus;
  ParentWindow parent;
  CMonitorDCS canvas{TwoMonitors};
  HWND control = nullptr;
};

// The same moves on the portable model of a canvas of the same size over the same monitors.
struct ModelCanvas {
  ModelCanvas() : picture(TwoMonitors()), canvas(picture) {
    CFloatRect rect = CanvasRect();
    picture.SetCreatedRect(rect);
    picture.Layout();
    canvas.ResetPositions();
  }
  void Drag(const IntPoint& from, const std::vector<IntPoint>& moves) {
    canvas.OnLButtonDown(from);
    for (const IntPoint& p : moves) canvas.OnMouseMove(p);
    canvas.OnLButtonUp();
  }
  MonitorPicture picture;
  LayoutCanvas canvas;
};

TEST_F(CanvasWindowTest, PostedDragsMoveTheAreasTellTheParentAndMatchTheModel) {
  ModelCanvas model;
  ASSERT_EQ(canvas.GetRegionRect(kRegionMfcd), model.canvas.GetRegionRect(kRegionMfcd));

  // The MFCD area, dragged left across the primary monitor.
  const IntPoint mfcd = testing::CentreOf(model.canvas, kRegionMfcd);
  const std::vector<IntPoint> mfcdMoves = {{mfcd.x - 40, mfcd.y + 5}, {mfcd.x - 120, mfcd.y + 10}, {150, 150}};
  ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(mfcd));
  ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == control; }, kWaitMs));  // a drag captures the mouse
  ::PostMessageW(control, WM_LBUTTONUP, 0, PointParam(mfcd));
  ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == nullptr; }, kWaitMs));
  PostDrag(mfcd, mfcdMoves);
  model.Drag(mfcd, mfcdMoves);
  EXPECT_EQ(parent.setupChanged, 3);

  // The simulator area's left edge, inward until the least width stops it.
  const IntPoint left = testing::CentreOf(model.canvas, kRegionSimulatorLeft);
  const std::vector<IntPoint> edgeMoves = {{left.x + 30, left.y}, {left.x + 200, left.y}, {560, left.y}};
  PostDrag(left, edgeMoves);
  model.Drag(left, edgeMoves);

  // The MFCD area's turn corner: one change at the press.
  const CFloatRect corner = model.canvas.OrientationCorner();
  const IntPoint turn{TruncateToInt(corner.left) + 3, TruncateToInt(corner.top) + 3};
  PostDrag(turn, {}, 1);
  model.Drag(turn, {});
  EXPECT_EQ(parent.setupChanged, 3 + 3 + 1);

  MonitorLayoutBlock windowLayout;
  MonitorOptionsBlock windowOptions;
  MonitorLayoutBlock modelLayout;
  MonitorOptionsBlock modelOptions;
  ASSERT_EQ(canvas.ExportSettings(&windowLayout, &windowOptions), 1);
  ASSERT_EQ(model.canvas.ExportSettings(&modelLayout, &modelOptions), 1);
  EXPECT_EQ(windowLayout, modelLayout);
  EXPECT_EQ(windowOptions, modelOptions);
  // The moves did change the layout: the MFCD area is on the left monitor now, turned to landscape.
  EXPECT_LT(windowLayout.mfcdDesktop.right, 1920.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(windowLayout.mfcdDesktop.Width()), 852.0f);
  EXPECT_NEAR(windowLayout.simulatorDesktop.Width(), 922.0, 0.05);

  // A press outside every region starts nothing; moves without a press tell nobody.
  const int before = parent.setupChanged;
  ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  ::PostMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
  ::PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  PumpPending();  // also handles whatever those messages posted in turn
  EXPECT_EQ(parent.setupChanged, before);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(CanvasWindowTest, DragsAndPaintsLeaveTheGdiObjectCountUnchanged) {
  canvas.SetKneeboardEnabled(1);
  canvas.SetMfcdEnabled(0, 1);
  canvas.SetMfcdEnabled(1, 1);
  const auto paint = [&] { ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); };
  const IntPoint mfcd = testing::CentreOf(canvas.Canvas(), kRegionMfcd);
  // Warm-up: the first paints load the viewport picture and GDI+'s fonts.
  for (int i = 0; i < 20; ++i) paint();
  PumpPending();
  const std::optional<size_t> before = probe::GdiObjectCount(::GetCurrentProcess());
  ASSERT_TRUE(before.has_value());

  constexpr int kPaints = 10000;
  ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(mfcd));
  for (int i = 0; i < kPaints; ++i) {
    // Back and forth over both monitors, painting after every move.
    const int swing = (i % 200) < 100 ? i % 100 : 100 - i % 100;
    ::SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(mfcd.x - 4 * swing, mfcd.y + swing % 30));
    paint();
    if (i % 500 == 0) PumpPending();  // the parent's WM_SETUP_CHANGED queue stays short
  }
  ::SendMessageW(control, WM_LBUTTONUP, 0, PointParam(mfcd));
  PumpUntil([&] { return parent.setupChanged >= kPaints; }, kWaitMs);
  // Every move was reported; while the mouse is captured, a pointer move of the shared display (another GUI test
  // on the same X server) may add a report of its own.
  EXPECT_GE(parent.setupChanged, kPaints);
  EXPECT_EQ(probe::GdiObjectCount(::GetCurrentProcess()), before);
}

TEST(MonitorWindows, TheDesktopsMonitorsFillThePictureList) {
  ui::GdiplusSession gdiplus;
  ParentWindow parent;
  ASSERT_TRUE(parent.Create());
  CMonitorDCS canvas;
  ASSERT_EQ(canvas.Create(parent.Handle(), kCanvasControlId, IDB_BEZEL_SELECTED, IDB_BEZEL, CanvasRect()), 1);
  ASSERT_GE(canvas.GetMonitorCount(), 1);
  const MonitorRecord* first = canvas.GetMonitor(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->index, 0);
  EXPECT_GE(first->scalePercent, 100);  // the picture's list carries the scale
  int primaries = 0;
  for (int i = 0; i < canvas.GetMonitorCount(); ++i) primaries += canvas.GetMonitor(i)->primary;
  EXPECT_EQ(primaries, 1);
  EXPECT_EQ(canvas.GetMonitor(-1), first);

  // The frame-and-position enumeration is the same list without the scale.
  const std::vector<MonitorRecord> plain = EnumerateDisplayMonitors(MonitorScale::kLeaveOut);
  ASSERT_EQ(plain.size(), static_cast<size_t>(canvas.GetMonitorCount()));
  EXPECT_EQ(plain[0].deviceName, first->deviceName);
  EXPECT_EQ(plain[0].scalePercent, 0);

  // A friendly name, when the display configuration knows one; the device name stays otherwise.
  std::string name = first->deviceName;
  if (GetMonitorFriendlyName(name)) {
    EXPECT_FALSE(name.empty());
  } else {
    EXPECT_EQ(name, first->deviceName);
  }
  std::string unknown = "\\\\.\\DISPLAY99";
  EXPECT_FALSE(GetMonitorFriendlyName(unknown));
  EXPECT_EQ(unknown, "\\\\.\\DISPLAY99");
  canvas.Destroy();
  parent.Destroy();
}

}  // namespace
}  // namespace kestrune
