#include "layout/monitor_canvas_win32.h"

#include <windowsx.h>

#include <string>

#include "layout/picture_drawing_win32.h"
#include "resources/resource_ids.h"

namespace kestrune {
namespace {

constexpr Rgba kSimulatorColor{255, 0, 0};
constexpr Rgba kCenterFill{128, 128, 255, 70};
constexpr Rgba kCenterOutline{50, 50, 255};
constexpr Rgba kCenterGripColor{50, 255, 0};
constexpr Rgba kMfcdColor{200, 200, 100};
constexpr Rgba kMfcdFill{200, 200, 100, 70};
constexpr Rgba kKneeboardColor{255, 128, 10};
constexpr Rgba kKneeboardFill{255, 128, 10, 50};
constexpr Rgba kAreaLabelColor{255, 0, 0};
constexpr float kOutlineWidth = 1.2f;
constexpr int kAreaLabelPixels = 11;
constexpr float kViewportPictureAlpha = 0.3f;
constexpr int kOrientationIconSize = 16;

IntPoint ClientPoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The Center viewport's picture stretched to a size with its alpha multiplied by 0.3. Made once per size: through
// a colour matrix and a stretch, wine's GDI+ takes several milliseconds, far too long for every paint of a drag.
std::unique_ptr<Gdiplus::Bitmap> FadeViewportPicture(Gdiplus::Bitmap& picture, INT width, INT height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto faded = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  if (faded->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  matrix.m[3][3] = kViewportPictureAlpha;
  Gdiplus::ImageAttributes attributes;
  attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
  Gdiplus::Graphics graphics(faded.get());
  graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
  const Gdiplus::Status drawn =
      graphics.DrawImage(&picture, Gdiplus::Rect(0, 0, width, height), 0, 0, static_cast<INT>(picture.GetWidth()),
                         static_cast<INT>(picture.GetHeight()), Gdiplus::UnitPixel, &attributes);
  return drawn == Gdiplus::Ok ? std::move(faded) : nullptr;
}

}  // namespace

CMonitorDCS::~CMonitorDCS() {
  if (orientationIcon_ != nullptr) ::DestroyIcon(orientationIcon_);
}

const ui::MessageMap* CMonitorDCS::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnMessage(WM_PAINT, &CMonitorDCS::OnPaint),
      ui::OnMessage(WM_ERASEBKGND, &CMonitorDCS::OnEraseBkgnd),
      ui::OnMessage(WM_LBUTTONDOWN, &CMonitorDCS::OnLButtonDown),
      ui::OnMessage(WM_LBUTTONUP, &CMonitorDCS::OnLButtonUp),
      ui::OnMessage(WM_MOUSEMOVE, &CMonitorDCS::OnMouseMove),
      ui::OnMessage(WM_SETCURSOR, &CMonitorDCS::OnSetCursor),
  };
  static const ui::MessageMap map{CMonitorBase::Messages(), entries};
  return &map;
}

int CMonitorDCS::Create(HWND parent, UINT id, UINT selectedBitmap, UINT unselectedBitmap, CFloatRect rect) {
  if (CMonitorBase::Create(parent, id, selectedBitmap, unselectedBitmap, rect) == 0) return 0;
  RecreateBitmap(activePicture_, true);
  canvas_.ResetPositions();
  cursors_ = {::LoadCursorW(nullptr, IDC_SIZEWE), ::LoadCursorW(nullptr, IDC_SIZENS),
              ::LoadCursorW(nullptr, IDC_SIZEALL), ::LoadCursorW(nullptr, IDC_HAND)};
  areaFont_ = MakePixelFont(L"Arial", kAreaLabelPixels);
  if (orientationIcon_ == nullptr) {
    orientationIcon_ = static_cast<HICON>(::LoadImageW(ui::ResourceModule(), MAKEINTRESOURCEW(IDI_MFCD_ORIENTATION),
                                                       IMAGE_ICON, kOrientationIconSize, kOrientationIconSize, 0));
  }
  return 1;
}

// Mouse -------------------------------------------------------------------------------------------------------

void CMonitorDCS::Changed() {
  ::PostMessageW(::GetParent(Handle()), WM_SETUP_CHANGED, 0, 0);
  Invalidate(true);
}

void CMonitorDCS::OnLButtonDown(ui::Message& message) {
  switch (canvas_.OnLButtonDown(ClientPoint(message.lParam))) {
    case PressResult::kDefault:
      message.handled = false;
      return;
    case PressResult::kTurned:
      Changed();
      return;
    case PressResult::kCapture:
      ::SetCapture(Handle());
      return;
  }
}

void CMonitorDCS::OnLButtonUp(ui::Message& message) {
  if (canvas_.OnLButtonUp()) ::ReleaseCapture();
  message.handled = false;
}

void CMonitorDCS::OnMouseMove(ui::Message& message) {
  if (canvas_.OnMouseMove(ClientPoint(message.lParam))) Changed();
  message.handled = false;
}

void CMonitorDCS::OnSetCursor(ui::Message& message) {
  POINT point{};
  ::GetCursorPos(&point);
  ::ScreenToClient(Handle(), &point);
  const CanvasCursor cursor = canvas_.CursorAt({point.x, point.y});
  if (cursor == CanvasCursor::kDefault) {
    message.handled = false;
    return;
  }
  const size_t which = cursor == CanvasCursor::kSizeWestEast     ? 0
                       : cursor == CanvasCursor::kSizeNorthSouth ? 1
                       : cursor == CanvasCursor::kSizeAll        ? 2
                                                                 : 3;
  ::SetCursor(cursors_[which]);
  message.result = TRUE;
}

// Painting ----------------------------------------------------------------------------------------------------

void CMonitorDCS::OnEraseBkgnd(ui::Message& message) { message.result = TRUE; }

void CMonitorDCS::OnPaint(ui::Message&) {
  PAINTSTRUCT paint{};
  const HDC dc = ::BeginPaint(Handle(), &paint);
  BITMAP description{};
  const ui::BitmapHandle copy(PictureBitmap() != nullptr ? ui::CopyBitmap(PictureBitmap(), description) : nullptr);
  if (dc != nullptr && copy) {
    const ui::CompatibleDc memory(dc);
    const ui::SelectionScope selected(memory.Get(), copy.Get());
    if (memory.Get() != nullptr && selected.Ok()) {
      if (::IsWindowEnabled(Handle())) DrawAreas(memory.Get());
      CopyPictureTo(dc, memory.Get());
    }
  }
  ::EndPaint(Handle(), &paint);
}

void CMonitorDCS::DrawAreas(HDC dc) {
  // Inside the simulator area the monitors show the selected look.
  if (activePicture_) {
    const IntRect s = canvas_.SimulatorArea().ToCRect();
    const ui::CompatibleDc active(dc);
    const ui::SelectionScope selected(active.Get(), activePicture_.Get());
    if (selected.Ok()) ::BitBlt(dc, s.left, s.top, s.right - s.left, s.bottom - s.top, active.Get(), s.left, s.top, SRCCOPY);
  }

  Gdiplus::Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  DrawMonitorLabels(graphics);

  const CFloatRect& drawing = Picture().DrawingRect();
  const auto region = [&](int number) {
    CFloatRect rect = canvas_.GetRegionRect(number);
    rect.OffsetRect(-drawing.left, -drawing.top);
    return rect;
  };
  const auto fill = [&](const CFloatRect& rect, const Rgba& color) {
    const Gdiplus::SolidBrush brush(ToColor(color));
    graphics.FillRectangle(&brush, ToPaintRect(rect));
  };
  const auto outline = [&](const CFloatRect& rect, const Rgba& color, Gdiplus::DashStyle style) {
    Gdiplus::Pen pen(ToColor(color), kOutlineWidth);
    pen.SetDashStyle(style);
    graphics.DrawRectangle(&pen, ToPaintRect(rect));
  };
  const auto label = [&](const CFloatRect& rect, const std::wstring& text) {
    DrawBoxedText(graphics, text, areaFont_.get(), rect, Gdiplus::StringAlignmentCenter, kAreaLabelColor);
  };

  // The simulator area: dotted outline and red grips.
  outline(region(kRegionSimulatorBody), kSimulatorColor, Gdiplus::DashStyleDot);
  for (int grip = kRegionSimulatorLeft; grip <= kRegionSimulatorBottom; ++grip) fill(region(grip), kSimulatorColor);

  // The Center viewport: its picture at 30 % opacity, a blue wash and outline, green grips.
  const CFloatRect center = region(kRegionCenterBody);
  if (!viewportPictureTried_) {
    viewportPicture_ = ui::LoadPngResource(IDP_CENTER_VIEWPORT, L"" RT_PNG_NAME);
    viewportPictureTried_ = true;
  }
  const Gdiplus::Rect pictureRect = ToPaintRect(center);
  if (viewportPicture_ && (!fadedViewport_ || fadedViewport_->GetWidth() != static_cast<UINT>(pictureRect.Width) ||
                           fadedViewport_->GetHeight() != static_cast<UINT>(pictureRect.Height))) {
    fadedViewport_ = FadeViewportPicture(*viewportPicture_, pictureRect.Width, pictureRect.Height);
  }
  if (fadedViewport_) {
    graphics.DrawImage(fadedViewport_.get(), pictureRect.X, pictureRect.Y, 0, 0, pictureRect.Width, pictureRect.Height,
                       Gdiplus::UnitPixel);
  }
  fill(center, kCenterFill);
  outline(center, kCenterOutline, Gdiplus::DashStyleSolid);
  for (int grip = kRegionCenterLeft; grip <= kRegionCenterBottom; ++grip) fill(region(grip), kCenterGripColor);

  // The MFCD area: two halves, outlined and labelled while their MFCD is used, and the turn icon.
  const CFloatRect mfcd = region(kRegionMfcd);
  const std::array<CFloatRect, 2> halves = SplitMfcdArea(mfcd);
  for (int k = 0; k < 2; ++k) {
    fill(halves[static_cast<size_t>(k)], kMfcdFill);
    if (canvas_.MfcdOn(k) != 1) continue;
    outline(halves[static_cast<size_t>(k)], kMfcdColor, Gdiplus::DashStyleSolid);
    label(halves[static_cast<size_t>(k)], L"MFCD " + std::to_wstring(k + 1));
  }
  if (orientationIcon_ != nullptr) {
    const HDC iconDc = graphics.GetHDC();
    ::DrawIconEx(iconDc, TruncateToInt(mfcd.left) + 1, TruncateToInt(mfcd.top) + 1, orientationIcon_,
                 kOrientationIconSize, kOrientationIconSize, 0, nullptr, DI_NORMAL);
    graphics.ReleaseHDC(iconDc);
  }

  // The kneeboard, while it is used.
  if (canvas_.KneeboardOn() != 0) {
    const CFloatRect kneeboard = region(kRegionKneeboard);
    fill(kneeboard, kKneeboardFill);
    outline(kneeboard, kKneeboardColor, Gdiplus::DashStyleSolid);
    label(kneeboard, L"Knee\nBoard");
  }
}

}  // namespace kestrune
