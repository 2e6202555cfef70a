#include "layout/layout_canvas.h"

#include <cmath>

namespace kestrune {
namespace {

// One axis of a rectangle: its low and high edge (left and right, or top and bottom).
struct Axis {
  float CFloatRect::*low;
  float CFloatRect::*high;
  bool vertical;
};
constexpr Axis kHorizontal{&CFloatRect::left, &CFloatRect::right, false};
constexpr Axis kVertical{&CFloatRect::top, &CFloatRect::bottom, true};

// An edge that a grip drags: regions 0 to 3 (simulator area) and 4 to 7 (Center viewport), each in the order
// left, top, right, bottom. The right edge pushes an area that fits exactly onto another monitor too; the other
// edges only an area that is larger than the monitor's part.
struct Edge {
  Axis axis;
  bool high;
  bool pushWhenEqual;
};
constexpr Edge kEdges[4] = {
    {kHorizontal, false, false}, {kVertical, false, false}, {kHorizontal, true, true}, {kVertical, true, false}};

const Edge& EdgeOf(int region) { return kEdges[region % 4]; }

double Extent(const CFloatRect& rect, const Axis& axis) {
  return static_cast<double>(rect.*axis.high - rect.*axis.low);
}

void Move(CFloatRect& rect, const Axis& axis, double distance) {
  rect.OffsetRect(axis.vertical ? 0.0 : distance, axis.vertical ? distance : 0.0);
}

float ToFloat(double value) { return static_cast<float>(value); }

bool Sound(const CFloatRect& rect) {
  return std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right) &&
         std::isfinite(rect.bottom) && rect.Width() >= 0.0 && rect.Height() >= 0.0;
}

CFloatRect Rect(double left, double top, double right, double bottom) {
  CFloatRect rect;
  rect.SetRect(left, top, right, bottom);
  return rect;
}

}  // namespace

// Positions and blocks ----------------------------------------------------------------------------------------

void LayoutCanvas::ResetPositions() {
  minSize_.SetRect(0.0, 0.0, kLeastAreaDesktop, kLeastAreaDesktop);
  picture_.MonitorToClient(minSize_);

  monitorsBounds_.SetRect(10000.0, 10000.0, -10000.0, -10000.0);
  for (const MonitorRecord& record : picture_.Monitors()) {
    const CFloatRect& canvas = record.canvas;
    if (canvas.left < monitorsBounds_.left) monitorsBounds_.left = canvas.left;
    if (canvas.top < monitorsBounds_.top) monitorsBounds_.top = canvas.top;
    if (canvas.right > monitorsBounds_.right) monitorsBounds_.right = canvas.right;
    if (canvas.bottom > monitorsBounds_.bottom) monitorsBounds_.bottom = canvas.bottom;
  }

  for (const MonitorRecord& record : picture_.Monitors()) {
    if (record.primary == 0) continue;
    const CFloatRect monitor(record.monitor);
    mfcd_ = monitor;
    mfcd_.left = mfcd_.right - kMfcdPortraitWidth;
    mfcd_.bottom = mfcd_.top + kMfcdPortraitHeight;
    picture_.MonitorToClient(mfcd_);
    simulator_ = monitor;
    picture_.MonitorToClient(simulator_);
    center_ = simulator_;
    kneeboard_ = monitor;
    kneeboard_.left = kneeboard_.right - kKneeboardWidth;
    kneeboard_.top = kneeboard_.bottom - kKneeboardHeight;
    picture_.MonitorToClient(kneeboard_);
  }
}

CFloatRect LayoutCanvas::ToDesktop(const CFloatRect& canvas) const {
  CFloatRect desktop = canvas;
  desktop.OffsetRect(kPictureMargin, kPictureMargin);
  picture_.ClientToMonitor(desktop);
  return desktop;
}

int LayoutCanvas::ExportSettings(MonitorLayoutBlock* layout, MonitorOptionsBlock* options) const {
  if (layout == nullptr || layout->size != kMonitorLayoutBlockSize) return 0;
  layout->simulatorCanvas = simulator_;
  layout->centerCanvas = center_;
  layout->mfcdCanvas = mfcd_;
  CFloatRect mfcd = ToDesktop(mfcd_);
  // The server always writes an MFCD area of the fixed size, keeping its top-left corner.
  const bool landscape = mfcd.Width() > mfcd.Height();
  mfcd.right = mfcd.left + (landscape ? kMfcdLandscapeWidth : kMfcdPortraitWidth);
  mfcd.bottom = mfcd.top + (landscape ? kMfcdLandscapeHeight : kMfcdPortraitHeight);
  layout->simulatorDesktop = ToDesktop(simulator_);
  layout->centerDesktop = ToDesktop(center_);
  layout->mfcdDesktop = mfcd;

  if (options == nullptr) return 1;
  if (options->size != kMonitorOptionsBlockSize) return 0;
  options->kneeboardOn = kneeboardOn_;
  if (kneeboardOn_ != 0) {
    options->kneeboardCanvas = kneeboard_;
    options->kneeboardDesktop = ToDesktop(kneeboard_);
  }
  options->mfcd1On = mfcdOn_[0];
  options->mfcd2On = mfcdOn_[1];
  options->initialised = 1;
  return 1;
}

int LayoutCanvas::ImportSettings(MonitorLayoutBlock* layout, MonitorOptionsBlock* options) {
  if (layout == nullptr || layout->size != kMonitorLayoutBlockSize) return 0;
  const auto import = [&](const CFloatRect& desktop, CFloatRect& canvasField, CFloatRect& area) {
    area = desktop;
    picture_.MonitorToClient(area);
    canvasField = area;
  };
  import(layout->simulatorDesktop, layout->simulatorCanvas, simulator_);
  import(layout->centerDesktop, layout->centerCanvas, center_);
  import(layout->mfcdDesktop, layout->mfcdCanvas, mfcd_);

  if (options == nullptr) return 1;
  if (options->size != kMonitorOptionsBlockSize) return 0;
  kneeboardOn_ = options->kneeboardOn;
  // A kneeboard that was never placed keeps the default position; a placed one comes back also while it is off.
  if (options->kneeboardDesktop.Width() == 0.0 && options->kneeboardDesktop.Height() == 0.0) {
    options->kneeboardCanvas = kneeboard_;
  } else {
    import(options->kneeboardDesktop, options->kneeboardCanvas, kneeboard_);
  }
  mfcdOn_ = {options->mfcd1On, options->mfcd2On};
  return 1;
}

void LayoutCanvas::SetMfcdEnabled(int index, int on) {
  if (index == 0 || index == 1) mfcdOn_[static_cast<size_t>(index)] = on;
}

// Regions -----------------------------------------------------------------------------------------------------

CFloatRect LayoutCanvas::GetRegionRect(int region) const {
  const CFloatRect& drawing = picture_.DrawingRect();
  const auto moved = [&](const CFloatRect& canvas) {
    CFloatRect client = canvas;
    client.OffsetRect(drawing.left, drawing.top);
    return client;
  };
  const CFloatRect s = moved(simulator_);
  const CFloatRect v = moved(center_);
  const IntPoint sc = s.CenterPoint();
  const IntPoint vc = v.CenterPoint();
  switch (region) {
    case kRegionSimulatorLeft:
      return Rect(s.left, sc.y - 20, s.left + 8.0, sc.y - 8);
    case kRegionSimulatorTop:
      return Rect(sc.x + 8, s.top, sc.x + 20, s.top + 8.0);
    case kRegionSimulatorRight:
      return Rect(s.right - 8.0, sc.y + 8, s.right, sc.y + 20);
    case kRegionSimulatorBottom:
      return Rect(sc.x - 20, s.bottom - 8.0, sc.x - 8, s.bottom);
    case kRegionCenterLeft:
      return Rect(v.left, vc.y + 8, v.left + 8.0, vc.y + 20);
    case kRegionCenterTop:
      return Rect(vc.x - 20, v.top, vc.x - 8, v.top + 8.0);
    case kRegionCenterRight:
      return Rect(v.right - 8.0, vc.y - 20, v.right, vc.y - 8);
    case kRegionCenterBottom:
      return Rect(vc.x + 8, v.bottom - 8.0, vc.x + 20, v.bottom);
    case kRegionMfcd:
      return moved(mfcd_);
    case kRegionKneeboard:
      return kneeboardOn_ != 0 ? moved(kneeboard_) : CFloatRect();
    case kRegionCenterBody:
      return v;
    case kRegionSimulatorBody:
      return s;
    default:
      return CFloatRect();
  }
}

int LayoutCanvas::HitTest(const IntPoint& client) const {
  for (int region = 0; region < kRegionNone; ++region) {
    if (region == kRegionKneeboard && kneeboardOn_ == 0) continue;
    if (GetRegionRect(region).PtInRect(client) != 0) return region;
  }
  return kRegionNone;
}

CFloatRect LayoutCanvas::OrientationCorner() const {
  const CFloatRect area = GetRegionRect(kRegionMfcd);
  return Rect(area.left, area.top, area.left + kOrientationCorner, area.top + kOrientationCorner);
}

bool LayoutCanvas::SnapToMonitors(float* coordinate, bool vertical) const {
  const Axis& axis = vertical ? kVertical : kHorizontal;
  for (const MonitorRecord& record : picture_.Monitors()) {
    for (const float edge : {record.canvas.*axis.low, record.canvas.*axis.high}) {
      if (edge - kSnapReach <= *coordinate && *coordinate < edge + kSnapReach) {
        *coordinate = edge;
        return true;
      }
    }
  }
  return false;
}

bool LayoutCanvas::DragRegion(CFloatRect& area, const IntPoint& offset, const IntPoint& mouse) const {
  const CFloatRect& drawing = picture_.DrawingRect();
  const IntPoint point{mouse.x - TruncateToInt(drawing.left), mouse.y - TruncateToInt(drawing.top)};
  const MonitorRecord* home = picture_.MonitorAt(area.CenterPoint());
  if (home == nullptr) home = picture_.MonitorAt(point);
  if (home == nullptr) return false;

  area.OffsetByPoint(offset);
  const MonitorRecord* target = picture_.MonitorAt(point);
  if (target != nullptr) {
    CFloatRect part;
    part.IntersectRect(target->canvas, simulator_);
    if (area.Width() > part.Width() || area.Height() > part.Height()) target = home;
  }
  // Onto the monitor first; on a monitor smaller than the area the left and top edges win.
  const CFloatRect& monitor = (target != nullptr ? target : home)->canvas;
  if (area.right > monitor.right) area.OffsetRect(monitor.right - area.right, 0.0);
  if (area.bottom > monitor.bottom) area.OffsetRect(0.0, monitor.bottom - area.bottom);
  if (monitor.left > area.left) area.OffsetRect(monitor.left - area.left, 0.0);
  if (monitor.top > area.top) area.OffsetRect(0.0, monitor.top - area.top);
  // Then into the simulator area; against a smaller one the right and bottom edges win.
  if (simulator_.left > area.left) area.OffsetRect(simulator_.left - area.left, 0.0);
  if (simulator_.top > area.top) area.OffsetRect(0.0, simulator_.top - area.top);
  if (area.right > simulator_.right) area.OffsetRect(simulator_.right - area.right, 0.0);
  if (area.bottom > simulator_.bottom) area.OffsetRect(0.0, simulator_.bottom - area.bottom);
  return true;
}

// Edge drags --------------------------------------------------------------------------------------------------

void LayoutCanvas::PushArea(CFloatRect& area, int region) {
  const Edge& edge = EdgeOf(region);
  const Axis& axis = edge.axis;
  float& simulatorEdge = simulator_.*(edge.high ? axis.high : axis.low);
  const float areaEdge = area.*(edge.high ? axis.high : axis.low);
  const bool reached = edge.high ? areaEdge > simulatorEdge : simulatorEdge > areaEdge;
  if (!reached) return;
  if (const MonitorRecord* monitor = picture_.MonitorAt(area.CenterPoint())) {
    CFloatRect part;
    part.IntersectRect(monitor->canvas, simulator_);
    const double size = Extent(area, axis);
    const double room = Extent(part, axis);
    const bool tooLarge = size > room || (edge.pushWhenEqual && size == room);
    // The edge stops where the area, pushed to the monitor's far edge, still fits on it.
    if (tooLarge) {
      simulatorEdge = edge.high ? ToFloat(monitor->canvas.*axis.low + size)
                                : ToFloat(monitor->canvas.*axis.high - size);
    }
  }
  Move(area, axis, static_cast<double>(simulatorEdge) - area.*(edge.high ? axis.high : axis.low));
}

void LayoutCanvas::DragSimulatorEdge(int region, float coordinate) {
  const Edge& edge = EdgeOf(region);
  const Axis& axis = edge.axis;
  float& moving = simulator_.*(edge.high ? axis.high : axis.low);
  moving = coordinate;
  SnapToMonitors(&moving, axis.vertical);
  if (edge.high) {
    if (moving > monitorsBounds_.*axis.high) moving = monitorsBounds_.*axis.high;
  } else {
    if (monitorsBounds_.*axis.low > moving) moving = monitorsBounds_.*axis.low;
  }

  const double least = Extent(minSize_, axis);
  if (least > Extent(simulator_, axis)) {
    moving = edge.high ? ToFloat(simulator_.*axis.low + least) : ToFloat(simulator_.*axis.high - least);
  } else {
    PushArea(mfcd_, region);
    if (kneeboardOn_ != 0) PushArea(kneeboard_, region);
  }

  // The Center viewport stays inside, at its least size.
  float& low = center_.*axis.low;
  float& high = center_.*axis.high;
  if (edge.high) {
    if (high > moving) {
      high = moving;
      if (least > Extent(center_, axis)) low = ToFloat(high - least);
    }
  } else {
    if (moving > low) {
      low = moving;
      if (least > Extent(center_, axis)) high = ToFloat(low + least);
    }
  }
}

void LayoutCanvas::DragCenterEdge(int region, float coordinate) {
  const Edge& edge = EdgeOf(region);
  const Axis& axis = edge.axis;
  float& moving = center_.*(edge.high ? axis.high : axis.low);
  moving = coordinate;
  if (edge.high) {
    if (moving > simulator_.*axis.high) moving = simulator_.*axis.high;
  } else {
    if (simulator_.*axis.low > moving) moving = simulator_.*axis.low;
  }
  SnapToMonitors(&moving, axis.vertical);
  const double least = Extent(minSize_, axis);
  if (least > Extent(center_, axis)) {
    moving = edge.high ? ToFloat(center_.*axis.low + least) : ToFloat(center_.*axis.high - least);
  }
}

void LayoutCanvas::TurnMfcdArea() {
  const double width = mfcd_.Width();
  const double height = mfcd_.Height();
  if (height > width) {
    mfcd_.right = ToFloat(mfcd_.left + 2.0 * width);
    mfcd_.bottom = ToFloat(mfcd_.top + height / 2.0);
  } else {
    mfcd_.right = ToFloat(mfcd_.left + width / 2.0);
    mfcd_.bottom = ToFloat(mfcd_.top + 2.0 * height);
  }
}

// Mouse -------------------------------------------------------------------------------------------------------

PressResult LayoutCanvas::OnLButtonDown(const IntPoint& client) {
  const int region = HitTest(client);
  if (region == kRegionNone) return PressResult::kDefault;
  dragRegion_ = region;
  dragging_ = 1;
  lastPoint_ = client;
  if (region == kRegionMfcd && OrientationCorner().PtInRect(client) != 0) {
    // The drag state stays set: moving on with the button held drags the turned area.
    TurnMfcdArea();
    DragRegion(mfcd_, IntPoint{0, 0}, client);
    return PressResult::kTurned;
  }
  return PressResult::kCapture;
}

bool LayoutCanvas::OnLButtonUp() {
  if (dragging_ == 0) return false;
  dragRegion_ = kRegionNone;
  dragging_ = 0;
  return true;
}

bool LayoutCanvas::OnMouseMove(const IntPoint& client) {
  if (dragging_ == 0) return false;
  const CFloatRect& drawing = picture_.DrawingRect();
  const float x = static_cast<float>(client.x) - drawing.left;
  const float y = static_cast<float>(client.y) - drawing.top;
  const Areas before = Save();
  const bool soundBefore = AreasSound();
  if (dragRegion_ >= kRegionSimulatorLeft && dragRegion_ <= kRegionSimulatorBottom) {
    DragSimulatorEdge(dragRegion_, EdgeOf(dragRegion_).axis.vertical ? y : x);
  } else if (dragRegion_ >= kRegionCenterLeft && dragRegion_ <= kRegionCenterBottom) {
    DragCenterEdge(dragRegion_, EdgeOf(dragRegion_).axis.vertical ? y : x);
  } else if (dragRegion_ == kRegionMfcd || dragRegion_ == kRegionKneeboard) {
    const IntPoint offset{client.x - lastPoint_.x, client.y - lastPoint_.y};
    DragRegion(dragRegion_ == kRegionMfcd ? mfcd_ : kneeboard_, offset, client);
    lastPoint_ = client;
  }
  // A move never leaves an area with a negative or undefined size: one that would is not made.
  if (soundBefore && !AreasSound()) Restore(before);
  return true;
}

CanvasCursor LayoutCanvas::CursorAt(const IntPoint& client) const {
  const int region = HitTest(client);
  switch (region) {
    case kRegionSimulatorLeft:
    case kRegionSimulatorRight:
    case kRegionCenterLeft:
    case kRegionCenterRight:
      return CanvasCursor::kSizeWestEast;
    case kRegionSimulatorTop:
    case kRegionSimulatorBottom:
    case kRegionCenterTop:
    case kRegionCenterBottom:
      return CanvasCursor::kSizeNorthSouth;
    case kRegionMfcd:
      return OrientationCorner().PtInRect(client) != 0 ? CanvasCursor::kHand : CanvasCursor::kSizeAll;
    case kRegionKneeboard:
      return CanvasCursor::kSizeAll;
    default:
      return CanvasCursor::kDefault;
  }
}

void LayoutCanvas::Restore(const Areas& areas) {
  simulator_ = areas.simulator;
  center_ = areas.center;
  mfcd_ = areas.mfcd;
  kneeboard_ = areas.kneeboard;
}

bool LayoutCanvas::AreasSound() const {
  return Sound(simulator_) && Sound(center_) && Sound(mfcd_) && Sound(kneeboard_);
}

// Painting geometry -------------------------------------------------------------------------------------------

std::array<CFloatRect, 2> SplitMfcdArea(const CFloatRect& mfcd) {
  const IntPoint centre = mfcd.CenterPoint();
  if (mfcd.Height() > mfcd.Width()) {
    return {Rect(mfcd.left, mfcd.top, mfcd.right, centre.y), Rect(mfcd.left, centre.y, mfcd.right, mfcd.bottom)};
  }
  return {Rect(mfcd.left, mfcd.top, centre.x, mfcd.bottom), Rect(centre.x, mfcd.top, mfcd.right, mfcd.bottom)};
}

PixelBox PaintBox(const CFloatRect& rect) {
  return {TruncateToInt(rect.left), TruncateToInt(rect.top), TruncateToInt(rect.Width() - 1.0),
          TruncateToInt(rect.Height() - 1.0)};
}

}  // namespace kestrune
