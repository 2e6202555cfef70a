#include "layout/monitor_picture_win32.h"

#include <utility>

#include "base/text_convert.h"
#include "layout/picture_drawing_win32.h"
#include "simsetup/monitor_list_win32.h"

namespace kestrune {
namespace {

constexpr wchar_t kWindowClass[] = L"KestruneMonitorPicture";

std::vector<MonitorRecord> DesktopMonitorsWithScale() { return EnumerateDisplayMonitors(MonitorScale::kFill); }

}  // namespace

CMonitorBase::CMonitorBase() : CMonitorBase(DesktopMonitorsWithScale) {}

CMonitorBase::CMonitorBase(MonitorSource source) : source_(std::move(source)) {}

CMonitorBase::~CMonitorBase() = default;

const ui::MessageMap* CMonitorBase::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnMessage(WM_SIZE, &CMonitorBase::OnSize),
      ui::OnMessage(WM_ERASEBKGND, &CMonitorBase::OnEraseBkgnd),
      ui::OnMessage(WM_PAINT, &CMonitorBase::OnPaint),
  };
  static const ui::MessageMap map{ui::Wnd::Messages(), entries};
  return &map;
}

int CMonitorBase::Create(HWND parent, UINT id, UINT selectedBitmap, UINT unselectedBitmap, CFloatRect& rect) {
  ui::RegisterWindowClass(kWindowClass, 0, nullptr, nullptr);
  const IntRect place = rect.ToCRect();
  const bool created = ui::Wnd::Create(kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0,
                                       RECT{place.left, place.top, place.right, place.bottom}, parent, id);
  if (created) {
    picture_.SetCreatedRect(rect);
    bitmap_.Reset(CreatePictureBitmap());
    const HINSTANCE module = ui::ResourceModule();
    frames_[1].Reset(::LoadBitmapW(module, MAKEINTRESOURCEW(selectedBitmap)));
    frames_[0].Reset(::LoadBitmapW(module, MAKEINTRESOURCEW(unselectedBitmap)));
    if (source_) picture_.Monitors() = source_();
    numberFont_ = MakePixelFont(L"Arial Black", 19);
    labelFont_ = MakePixelFont(L"Arial", 10);
  }
  Redraw();
  return created ? 1 : 0;
}

HBITMAP CMonitorBase::CreatePictureBitmap() const {
  const HDC client = ::GetDC(Handle());
  const HBITMAP bitmap = ::CreateCompatibleBitmap(client, picture_.DrawingWidth(), picture_.DrawingHeight());
  ::ReleaseDC(Handle(), client);
  return bitmap;
}

void CMonitorBase::RecreateBitmap(ui::BitmapHandle& bitmap, bool selectedLook) {
  bitmap.Reset(CreatePictureBitmap());
  DrawMonitors(bitmap, selectedLook ? DrawingMode::kSelectedLook : DrawingMode::kUnselectedLook);
}

void CMonitorBase::Redraw() { DrawMonitors(bitmap_, DrawingMode::kOwnLook); }

void CMonitorBase::DrawMonitors(ui::BitmapHandle& bitmap, DrawingMode mode) {
  if (!bitmap) return;
  const HDC client = ::GetDC(Handle());
  const ui::CompatibleDc dc(client);
  ::ReleaseDC(Handle(), client);
  const ui::SelectionScope selected(dc.Get(), bitmap.Get());
  if (!selected.Ok()) return;
  const RECT all{0, 0, picture_.DrawingWidth(), picture_.DrawingHeight()};
  ::FillRect(dc.Get(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
  if (!picture_.Layout()) return;  // no monitor with an area: the background only
  const std::vector<MonitorRecord>& monitors = picture_.Monitors();
  for (size_t j = 0; j < monitors.size(); ++j) {
    DrawMonitor(dc.Get(), monitors[j].canvas, monitors[j], static_cast<int>(j), mode);
  }
}

void CMonitorBase::DrawMonitor(HDC dc, const CFloatRect& rect, const MonitorRecord& record, int number,
                               DrawingMode mode) {
  const MonitorLook look = LookOf(record, mode);
  if (!look.full) {
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(ToColor(kHiddenOutline), 1.0f);
    pen.SetDashStyle(Gdiplus::DashStyleDashDotDot);
    graphics.DrawRectangle(&pen, ToRectF(rect));
    return;
  }

  // The bezel first, with GDI, before GDI+ takes the device context.
  if (const HBITMAP frame = frames_[look.selectedBezel ? 1 : 0].Get()) {
    const ui::CompatibleDc tiles(dc);
    const ui::SelectionScope selected(tiles.Get(), frame);
    for (const BezelTile& tile : PlaceBezelTiles(rect)) {
      ::BitBlt(dc, tile.x, tile.y, kBezelTileSize, kBezelTileSize, tiles.Get(), tile.sourceX, tile.sourceY, SRCCOPY);
    }
  }

  Gdiplus::Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  const CFloatRect badge = BadgeSquare(rect);
  CFloatRect inner = badge;
  inner.DeflateRect(4, 4);
  const Gdiplus::Pen pen(ToColor(look.badgePen), 1.0f);
  const Gdiplus::SolidBrush outer(ToColor(look.badgeOuter));
  const Gdiplus::SolidBrush innerFill(ToColor(look.badgeInner));
  graphics.FillEllipse(&outer, ToRectF(badge));
  graphics.DrawEllipse(&pen, ToRectF(badge));
  graphics.FillEllipse(&innerFill, ToRectF(inner));
  graphics.DrawEllipse(&pen, ToRectF(inner));
  DrawBoxedText(graphics, std::to_wstring(number + 1), numberFont_.get(), BadgeNumberBox(badge),
                Gdiplus::StringAlignmentCenter, NumberColor(record));
  if (record.primary != 0) {
    DrawBoxedText(graphics, Widen(kPrimaryMonitorText), labelFont_.get(), PrimaryLabelBox(rect),
                  Gdiplus::StringAlignmentNear, kPrimaryLabelColor);
  }
}

void CMonitorBase::DrawMonitorLabels(Gdiplus::Graphics& graphics) {
  for (const MonitorRecord& record : picture_.Monitors()) {
    CFloatRect rect(record.monitor);
    picture_.MonitorToClient(rect);
    DrawBoxedText(graphics, std::to_wstring(record.index + 1), numberFont_.get(), BadgeNumberBox(BadgeSquare(rect)),
                  Gdiplus::StringAlignmentCenter, OverlayNumberColor(record));
    if (record.primary != 0) {
      DrawBoxedText(graphics, Widen(kPrimaryMonitorText), labelFont_.get(), PrimaryLabelBox(rect),
                    Gdiplus::StringAlignmentNear, kPrimaryLabelOverlayColor);
    }
  }
}

void CMonitorBase::FireCallback(const std::string& text, const CFloatRect& rect, int first, int second) {
  if (callback_ == nullptr) return;
  CFloatRect copy = rect;
  callback_(std::string(text), &copy, first, second);
}

void CMonitorBase::OnSize(ui::Message& message) {
  message.result = ::DefWindowProcW(message.hwnd, message.id, message.wParam, message.lParam);
  if (!bitmap_) return;
  bitmap_.Reset();
  picture_.Resize(LOWORD(message.lParam), HIWORD(message.lParam));
  bitmap_.Reset(CreatePictureBitmap());
  DrawMonitors(bitmap_, DrawingMode::kOwnLook);
}

void CMonitorBase::OnEraseBkgnd(ui::Message& message) { message.result = FALSE; }

void CMonitorBase::CopyPictureTo(HDC dc, HDC source) const {
  const CFloatRect& drawing = picture_.DrawingRect();
  ::BitBlt(dc, TruncateToInt(drawing.left), TruncateToInt(drawing.top), picture_.DrawingWidth(),
           picture_.DrawingHeight(), source, 0, 0, SRCCOPY);
}

void CMonitorBase::OnPaint(ui::Message&) {
  PAINTSTRUCT paint{};
  const HDC dc = ::BeginPaint(Handle(), &paint);
  if (dc != nullptr && bitmap_) {
    const ui::CompatibleDc memory(dc);
    const ui::SelectionScope selected(memory.Get(), bitmap_.Get());
    if (memory.Get() != nullptr && selected.Ok()) CopyPictureTo(dc, memory.Get());
  }
  ::EndPaint(Handle(), &paint);
}

}  // namespace kestrune
