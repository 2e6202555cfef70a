#pragma once
// CMonitorDCS: the canvas of the export-settings dialog. Over the monitor picture the user drags the simulator
// area, its Center viewport, the MFCD area and the kneeboard. The model (LayoutCanvas, layout_canvas.h) decides
// every move; this window forwards the mouse to it, sets the cursors, captures the mouse during a drag, posts
// WM_SETUP_CHANGED to its parent after every change made with the mouse, and draws the areas.
//
// The export-settings dialog creates it with control id kCanvasControlId and the bezel bitmaps 144 and 160:
//
//   CMonitorDCS canvas;
//   canvas.Create(dialog, kCanvasControlId, IDB_BEZEL_SELECTED, IDB_BEZEL, placeholderRect);
//   canvas.ImportSettings(&installation.layout, &installation.options);
//   ... WM_SETUP_CHANGED: canvas.ExportSettings(&layout, &options) ...
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <array>
#include <memory>

#include "layout/layout_canvas.h"
#include "layout/monitor_picture_win32.h"

namespace kestrune {

inline constexpr UINT WM_SETUP_CHANGED = WM_USER + 1;
static_assert(WM_SETUP_CHANGED == kSetupChangedMessage);
inline constexpr UINT kCanvasControlId = 4660;

class CMonitorDCS : public CMonitorBase {
 public:
  CMonitorDCS() = default;
  explicit CMonitorDCS(MonitorSource source) : CMonitorBase(std::move(source)) {}
  ~CMonitorDCS() override;

  // The base window, the active picture (every monitor in the selected look), the default areas, the cursors
  // and the orientation icon. Returns 0 when the window could not be created.
  int Create(HWND parent, UINT id, UINT selectedBitmap, UINT unselectedBitmap, CFloatRect rect);

  void ResetPositions() { canvas_.ResetPositions(); }
  int ExportSettings(MonitorLayoutBlock* layout, MonitorOptionsBlock* options) const {
    return canvas_.ExportSettings(layout, options);
  }
  int ImportSettings(MonitorLayoutBlock* layout, MonitorOptionsBlock* options) {
    return canvas_.ImportSettings(layout, options);
  }
  void SetKneeboardEnabled(int on) { canvas_.SetKneeboardEnabled(on); }
  void SetMfcdEnabled(int index, int on) { canvas_.SetMfcdEnabled(index, on); }
  CFloatRect GetRegionRect(int region) const { return canvas_.GetRegionRect(region); }
  int HitTest(const POINT& client) const { return canvas_.HitTest({client.x, client.y}); }
  CFloatRect GetMinSizeRect() const { return canvas_.GetMinSizeRect(); }
  CFloatRect GetMonitorsBounds() const { return canvas_.GetMonitorsBounds(); }
  BOOL SnapToMonitors(float* coordinate, BOOL vertical) const {
    return canvas_.SnapToMonitors(coordinate, vertical != FALSE) ? TRUE : FALSE;
  }
  const LayoutCanvas& Canvas() const { return canvas_; }

 protected:
  const ui::MessageMap* Messages() const override;

 private:
  void OnPaint(ui::Message& message);
  void OnEraseBkgnd(ui::Message& message);
  void OnLButtonDown(ui::Message& message);
  void OnLButtonUp(ui::Message& message);
  void OnMouseMove(ui::Message& message);
  void OnSetCursor(ui::Message& message);
  void Changed();
  // Steps 3 to 8 of a paint: the areas over the copy of the picture selected into dc.
  void DrawAreas(HDC dc);

  LayoutCanvas canvas_{Picture()};
  ui::BitmapHandle activePicture_;
  std::array<HCURSOR, 4> cursors_{};  // west-east, north-south, size all, hand
  HICON orientationIcon_ = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> viewportPicture_;  // PNG 1004, loaded at the first paint
  std::unique_ptr<Gdiplus::Bitmap> fadedViewport_;    // the same at the Center viewport's size and 30 % alpha
  bool viewportPictureTried_ = false;
  std::unique_ptr<Gdiplus::Font> areaFont_;  // the MFCD and kneeboard labels, "Arial" 11 pixels
};

}  // namespace kestrune
