#pragma once
// CMonitorBase: a child window with a scaled picture of the desktop's monitors. Every monitor is a bezel of
// bitmap tiles with a round numbered badge, the primary one labelled "PRIMARY MONITOR". The geometry lives in
// MonitorPicture (monitor_picture.h); this window draws it into a memory bitmap and copies that to the screen.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layout/monitor_picture.h"
#include "ui/gdi.h"
#include "ui/wnd.h"

namespace kestrune {

class CMonitorBase : public ui::Wnd {
 public:
  // Where the monitor list comes from when the window is created.
  using MonitorSource = std::function<std::vector<MonitorRecord>()>;
  // Called by FireCallback with a copy of the text, a pointer to a copy of the rectangle and the two numbers.
  using NotificationCallback = void (*)(const std::string& text, CFloatRect* rect, int first, int second);

  // The desktop's monitors, each with its DPI scale.
  CMonitorBase();
  // A monitor list of the caller's (the tests and the review tool show layouts this machine does not have).
  explicit CMonitorBase(MonitorSource source);
  ~CMonitorBase() override;

  // Creates the child window (WS_CHILD | WS_VISIBLE | WS_BORDER) at `rect` in the parent's client coordinates,
  // the picture at the drawing rectangle's size, the two frame bitmaps (the resources of the selected and the
  // unselected look), fills the monitor list and draws. A rectangle smaller than 100 x 100 is widened there (the
  // window keeps its size). Returns 1 when the window was created, else 0.
  int Create(HWND parent, UINT id, UINT selectedBitmap, UINT unselectedBitmap, CFloatRect& rect);

  // (Re)creates a bitmap at the drawing rectangle's size and draws every monitor into it in one look.
  void RecreateBitmap(ui::BitmapHandle& bitmap, bool selectedLook);
  // Draws the picture, each monitor in its own look.
  void Redraw();
  // Background, scale and every monitor; nothing for a bitmap without a GDI object.
  void DrawMonitors(ui::BitmapHandle& bitmap, DrawingMode mode);
  // Numbers and primary labels only, over an existing drawing.
  void DrawMonitorLabels(Gdiplus::Graphics& graphics);

  int GetMonitorCount() const { return picture_.GetMonitorCount(); }
  // Out of range: the first record; null when there is no monitor at all.
  MonitorRecord* GetMonitor(int index) { return picture_.GetMonitor(index); }
  void SetMonitorSelected(int index, int value) { picture_.SetMonitorSelected(index, value); }
  void MonitorToClient(CFloatRect& rect) const { picture_.MonitorToClient(rect); }
  void ClientToMonitor(CFloatRect& rect) const { picture_.ClientToMonitor(rect); }

  void SetNotificationCallback(NotificationCallback callback) { callback_ = callback; }
  virtual void FireCallback(const std::string& text, const CFloatRect& rect, int first, int second);

  const MonitorPicture& Picture() const { return picture_; }

 protected:
  const ui::MessageMap* Messages() const override;
  HBITMAP PictureBitmap() const { return bitmap_.Get(); }
  // Copies `bitmap` (a picture of the drawing rectangle's size) to the drawing rectangle's place in dc.
  void CopyPictureTo(HDC dc, HDC source) const;

 private:
  void OnSize(ui::Message& message);
  void OnEraseBkgnd(ui::Message& message);
  void OnPaint(ui::Message& message);
  void DrawMonitor(HDC dc, const CFloatRect& rect, const MonitorRecord& record, int number, DrawingMode mode);
  // A bitmap compatible with the window's client area at the drawing rectangle's size.
  HBITMAP CreatePictureBitmap() const;

  MonitorSource source_;
  MonitorPicture picture_;
  NotificationCallback callback_ = nullptr;
  ui::BitmapHandle bitmap_;
  std::array<ui::BitmapHandle, 2> frames_;  // [1] the selected look, [0] the unselected look
  std::unique_ptr<Gdiplus::Font> numberFont_;  // the badges' numbers, "Arial Black" 19 pixels
  std::unique_ptr<Gdiplus::Font> labelFont_;   // "PRIMARY MONITOR", "Arial" 10 pixels
};

}  // namespace kestrune
