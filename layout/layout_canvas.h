#pragma once
// The monitor-layout canvas as a model: over the monitor picture the user drags the simulator area (the
// simulator's window), its Center viewport, the MFCD area that holds both MFCD viewports and, while it is used,
// the kneeboard. The model keeps the areas in canvas coordinates, inside the simulator area and on the monitors,
// snaps edges to monitor edges, holds the least size, turns the MFCD area, and converts the layout to and from the
// installation's MonitorLayoutBlock and MonitorOptionsBlock. The window (monitor_canvas_win32.h) forwards the
// mouse here and draws what the model holds.
#include <array>

#include "layout/monitor_picture.h"
#include "simsetup/monitor_data.h"

namespace kestrune {

// The canvas's regions, tested in this order by HitTest.
enum CanvasRegion : int {
  kRegionSimulatorLeft = 0,
  kRegionSimulatorTop = 1,
  kRegionSimulatorRight = 2,
  kRegionSimulatorBottom = 3,
  kRegionCenterLeft = 4,
  kRegionCenterTop = 5,
  kRegionCenterRight = 6,
  kRegionCenterBottom = 7,
  kRegionMfcd = 8,
  kRegionKneeboard = 9,
  kRegionCenterBody = 10,
  kRegionSimulatorBody = 11,
  kRegionNone = 12,
};

// The window message the canvas posts to its parent after every change made with the mouse (WM_USER + 1).
inline constexpr unsigned kSetupChangedMessage = 0x0400 + 1;

// Desktop sizes of the default areas and of the exported MFCD area.
inline constexpr float kLeastAreaDesktop = 922.0f;  // least width and height of the simulator area and viewport
inline constexpr float kMfcdPortraitWidth = 426.0f;
inline constexpr float kMfcdPortraitHeight = 922.0f;
inline constexpr float kMfcdLandscapeWidth = 852.0f;
inline constexpr float kMfcdLandscapeHeight = 461.0f;
inline constexpr float kKneeboardWidth = 562.0f;
inline constexpr float kKneeboardHeight = 750.0f;
inline constexpr int kSnapReach = 5;           // canvas pixels either side of a monitor edge
inline constexpr int kOrientationCorner = 18;  // the MFCD area's turn corner, client pixels

enum class CanvasCursor { kDefault, kSizeWestEast, kSizeNorthSouth, kSizeAll, kHand };

// What a press asks of the window.
enum class PressResult {
  kDefault,  // nothing was hit: the default handling only
  kCapture,  // a drag starts: capture the mouse
  kTurned,   // the MFCD area turned: tell the parent and repaint, without capturing the mouse
};

class LayoutCanvas {
 public:
  // The picture gives the monitors, their canvas rectangles of the last drawing pass, and the conversions.
  explicit LayoutCanvas(const MonitorPicture& picture) : picture_(picture) {}

  // Default areas on the primary monitor; the least size and the monitors' bounds from the last drawing pass.
  void ResetPositions();
  // The canvas into the blocks: 0 for a null layout block or one whose size field is not 100, or an options block
  // whose size field is not 220 (the layout block is then already written); a null options block is allowed.
  int ExportSettings(MonitorLayoutBlock* layout, MonitorOptionsBlock* options) const;
  // The blocks into the canvas; also rewrites the blocks' canvas rectangles. Same results as ExportSettings.
  int ImportSettings(MonitorLayoutBlock* layout, MonitorOptionsBlock* options);
  void SetKneeboardEnabled(int on) { kneeboardOn_ = on; }
  void SetMfcdEnabled(int index, int on);

  // A region's rectangle in client coordinates; (0, 0, 0, 0) for kRegionNone, any other number and the kneeboard
  // while it is off.
  CFloatRect GetRegionRect(int region) const;
  // The first region, in number order, that holds the client point; kRegionNone when none does.
  int HitTest(const IntPoint& client) const;
  CFloatRect GetMinSizeRect() const { return minSize_; }
  CFloatRect GetMonitorsBounds() const { return monitorsBounds_; }
  // A canvas coordinate within 5 pixels of a monitor edge lands on it; the first monitor in list order wins,
  // its left before its right edge (top before bottom when vertical). False when no edge is within reach.
  bool SnapToMonitors(float* coordinate, bool vertical) const;
  // Moves the MFCD area or the kneeboard by `offset`, keeps it on a monitor and inside the simulator area. The
  // area follows the mouse onto another monitor only when it fits into that monitor's part of the simulator
  // area. False, with `area` unchanged, when neither its centre nor the mouse (client point) is on a monitor.
  bool DragRegion(CFloatRect& area, const IntPoint& offset, const IntPoint& mouse) const;

  // The mouse, in client coordinates.
  PressResult OnLButtonDown(const IntPoint& client);
  // True when a drag ended: the window releases the capture.
  bool OnLButtonUp();
  // True while dragging: the window posts kSetupChangedMessage to its parent and repaints.
  bool OnMouseMove(const IntPoint& client);
  CanvasCursor CursorAt(const IntPoint& client) const;

  const CFloatRect& SimulatorArea() const { return simulator_; }
  const CFloatRect& CenterViewport() const { return center_; }
  const CFloatRect& MfcdArea() const { return mfcd_; }
  const CFloatRect& Kneeboard() const { return kneeboard_; }
  int KneeboardOn() const { return kneeboardOn_; }
  int MfcdOn(int index) const { return mfcdOn_[index == 0 ? 0 : 1]; }
  bool Dragging() const { return dragging_ != 0; }
  int DraggedRegion() const { return dragRegion_; }
  // The MFCD area's turn corner in client coordinates.
  CFloatRect OrientationCorner() const;

 private:
  struct Areas {
    CFloatRect simulator;
    CFloatRect center;
    CFloatRect mfcd;
    CFloatRect kneeboard;
  };
  Areas Save() const { return {simulator_, center_, mfcd_, kneeboard_}; }
  void Restore(const Areas& areas);
  bool AreasSound() const;

  CFloatRect ToDesktop(const CFloatRect& canvas) const;
  void TurnMfcdArea();
  void DragSimulatorEdge(int region, float coordinate);
  void DragCenterEdge(int region, float coordinate);
  // Pushes an area ahead of the simulator area's edge being dragged inward.
  void PushArea(CFloatRect& area, int region);

  const MonitorPicture& picture_;
  CFloatRect monitorsBounds_;
  CFloatRect minSize_;
  CFloatRect mfcd_;
  CFloatRect simulator_;
  CFloatRect center_;
  int kneeboardOn_ = 0;
  CFloatRect kneeboard_;
  std::array<int, 2> mfcdOn_{};
  int dragging_ = 0;
  IntPoint lastPoint_;
  int dragRegion_ = kRegionNone;
};

// The MFCD area's two halves, MFCD 1 first: split at its centre point into an upper and a lower half when it is
// higher than wide, else into a left and a right half.
std::array<CFloatRect, 2> SplitMfcdArea(const CFloatRect& mfcd);

// A rectangle as the canvas fills and outlines it: left, top, width - 1 and height - 1, each truncated.
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};
PixelBox PaintBox(const CFloatRect& rect);

}  // namespace kestrune
