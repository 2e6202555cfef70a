// The main window's header drawing (logo, version line, pulsing gear, link icons, capture rate), its cursor and
// clicks, the adapter list's activity blink, the installed-games list's MFCD marks, and the double-click and
// button handlers of the window's lists and buttons. What is shown where comes from the header model; this file
// only draws and forwards.
//
// The header repaints up to 20 times a second, so every GDI object made here is owned by a scope object that
// deselects it and deletes it again.
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app_info_win32.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "mainwnd/model/double_click.h"
#include "mainwnd/model/link_menu.h"
#include "resources/resource_ids.h"
#include "ui/gdi.h"
#include "ui/profile.h"
#include "ui/shell.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr UINT kCaptureRateText = 146;  // "Screen Capture Per Second : %d"
constexpr int kSmallFontHeight = -9;
// The installed-games marks among the status images: "m1"/"m2" combinations for item data 0 to 3.
constexpr int kFirstMarkImage = 12;
constexpr int kMarkSize = 16;

PixelRect ToPixelRect(const RECT& r) { return PixelRect{r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const PixelRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

bool LeftControlHeld() { return (::GetKeyState(VK_LCONTROL) & 0x8000) != 0; }

// The gear's fade, filled at the first paint.
const PulseTable& Pulse() {
  static const PulseTable table;
  return table;
}

// The window's font, with another height unless height is 0. The caller owns the new font.
HFONT DeriveFont(HWND window, int height) {
  auto base = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
  if (base == nullptr) base = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW font{};
  if (::GetObjectW(base, sizeof font, &font) == 0) return nullptr;
  if (height != 0) font.lfHeight = height;
  return ::CreateFontIndirectW(&font);
}

// Draws a picture stretched into a rectangle with each colour channel and the alpha scaled.
void DrawScaled(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& picture, const PixelRect& where,
                const ColorScales& scales) {
  Gdiplus::ColorMatrix matrix{};
  matrix.m[0][0] = scales.red;
  matrix.m[1][1] = scales.green;
  matrix.m[2][2] = scales.blue;
  matrix.m[3][3] = scales.alpha;
  matrix.m[4][4] = 1.0f;
  Gdiplus::ImageAttributes attributes;
  attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
  graphics.DrawImage(&picture, Gdiplus::Rect(where.left, where.top, where.right - where.left, where.bottom - where.top),
                     0, 0, static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight()),
                     Gdiplus::UnitPixel, &attributes);
}

void OpenWithShell(HWND owner, const std::wstring& target, const wchar_t* parameters, int show) {
  ::ShellExecuteW(owner, L"open", target.c_str(), parameters, nullptr, show);
}

}  // namespace

// --- header geometry ---------------------------------------------------------------------------------------

void CKestruneDlg::LayOutHeader(const RECT& rateControl, const RECT& separator) {
  headerGeometry_.Layout(ToPixelRect(rateControl), ToPixelRect(separator));
  headerRect_ = ToRect(headerGeometry_.Header());
  logoRect_ = ToRect(headerGeometry_.Logo());
  exportIconRect_ = ToRect(headerGeometry_.Gear());
}

// --- painting ----------------------------------------------------------------------------------------------

void CKestruneDlg::OnEraseBkgndNoErase(ui::Message& m) {
  m.result = TRUE;  // OnPaint paints the whole client area
}

void CKestruneDlg::OnPaint(ui::Message& m) {
  PAINTSTRUCT paint{};
  const HDC dc = ::BeginPaint(Handle(), &paint);
  if (dc != nullptr) {
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const ui::MemoryDc memory(dc, client.right - client.left, client.bottom - client.top);
    if (memory.Ok()) {
      ::FillRect(memory.Dc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
      PaintHeader(memory.Dc());
      memory.CopyTo(dc);
    }
  }
  ::EndPaint(Handle(), &paint);
  m.result = 0;
}

void CKestruneDlg::PaintHeader(HDC target) {
  if (logoBitmap_ == nullptr) return;
  if (!smallFont_) smallFont_.Reset(DeriveFont(Handle(), kSmallFontHeight));
  if (!normalFont_) normalFont_.Reset(DeriveFont(Handle(), 0));

  // The version line goes onto a copy, so the logo itself stays clean for the next paint.
  BITMAP logo{};
  const ui::BitmapHandle copy(ui::CopyBitmap(logoBitmap_, logo));
  const ui::CompatibleDc logoDc(target);
  if (!copy || logoDc.Get() == nullptr) return;
  const ui::SelectionScope selected(logoDc.Get(), copy.Get());
  if (!selected.Ok()) return;

  DrawVersionLine(logoDc.Get(), logo.bmWidth, logo.bmHeight);
  const PixelRect& area = headerGeometry_.Logo();
  ::StretchBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, logoDc.Get(), 0, 0,
               logo.bmWidth, logo.bmHeight, SRCCOPY);
  DrawHeaderPictures(target);
  DrawCaptureRate(target, logo.bmHeight);
}

void CKestruneDlg::DrawVersionLine(HDC dc, int width, int height) {
  const uint32_t version = GetFileVersionNumber();
  const std::array<int, 4> parts{static_cast<int>(version >> 24), static_cast<int>((version >> 16) & 0xFF),
                                 static_cast<int>((version >> 8) & 0xFF), static_cast<int>(version & 0xFF)};
  const std::wstring line = ui::Widen(VersionLine(parts));
  RECT where = ToRect(VersionTextRect(width, height));
  const ui::TextScope text(dc, smallFont_.Get(), kVersionTextColor);
  ::DrawTextW(dc, line.c_str(), -1, &where, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
}

void CKestruneDlg::DrawHeaderPictures(HDC dc) {
  pulsePosition_ = NextPulsePosition(pulsePosition_, hoverState_);
  Gdiplus::Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);

  if (!gearPicture_) gearPicture_ = ui::LoadPngResource(IDP_GEAR, L"" RT_PNG_NAME);
  if (!gearPicture_) return;
  DrawScaled(graphics, *gearPicture_, headerGeometry_.Gear(),
             GearColorScales(Pulse().At(pulsePosition_), LeftControlHeld()));

  // The icons are turned into pictures once; they do not change while the window lives.
  const ColorScales iconScales{1.0f, 1.0f, 1.0f, kLinkIconAlpha};
  for (int k = 0; k < HeaderGeometry::kLinkIconCount; ++k) {
    std::unique_ptr<Gdiplus::Bitmap>& picture = linkPictures_[static_cast<size_t>(k)];
    const HICON icon = linkIcons_[static_cast<size_t>(k)];
    if (!picture && icon != nullptr) picture.reset(Gdiplus::Bitmap::FromHICON(icon));
    if (picture && picture->GetLastStatus() == Gdiplus::Ok) {
      DrawScaled(graphics, *picture, HeaderGeometry::LinkIconDrawRect(k), iconScales);
    }
  }
  headerGeometry_.PlaceLinkIcons();
}

void CKestruneDlg::DrawCaptureRate(HDC dc, int logoHeight) {
  const int perSecond = capturesPerSecond_;
  const std::wstring line = ui::Widen(
      CaptureRateText(ui::LoadTextUtf8(kCaptureRateText), perSecond, capturesLastSecond_.load()));
  RECT where = ToRect(headerGeometry_.CaptureRateTextRect(logoHeight));
  const ui::TextScope text(dc, normalFont_.Get(), CaptureRateColor(perSecond));
  ::DrawTextW(dc, line.c_str(), -1, &where, DT_SINGLELINE | DT_RIGHT);
}

// Timer 1004: the header is drawn again, and each paint moves the gear's pulse on.
void CKestruneDlg::OnIconAnimationTick() { ::InvalidateRect(Handle(), &logoRect_, TRUE); }

// --- cursor and clicks -------------------------------------------------------------------------------------

ListHit CKestruneDlg::ListHitAt(POINT screen) const {
  for (const ui::ListView* list : {static_cast<const ui::ListView*>(&installedList_), &adapterList_}) {
    RECT bounds{};
    if (list->Handle() == nullptr || !::GetWindowRect(list->Handle(), &bounds) || !::PtInRect(&bounds, screen)) {
      continue;
    }
    POINT inList = screen;
    ::ScreenToClient(list->Handle(), &inList);
    int column = -1;
    const int row = list->SubItemHitTest(inList, &column);
    return row >= 0 && (column == 0 || column == 1) ? ListHit::NameOrAddressCell : ListHit::Other;
  }
  return ListHit::Outside;
}

void CKestruneDlg::OnSetCursor(ui::Message& m) {
  POINT screen{};
  ::GetCursorPos(&screen);
  POINT client = screen;
  ::ScreenToClient(Handle(), &client);
  const bool installationExists = installations_->GetInstallationCount(false) > 0;
  const CursorDecision decision =
      DecideCursor(headerGeometry_, installationExists, PixelPoint{client.x, client.y}, ListHitAt(screen));
  if (decision.hover) hoverState_ = *decision.hover;
  switch (decision.cursor) {
    case CursorShape::Hand:
      ::SetCursor(handCursor_);
      m.result = TRUE;
      return;
    case CursorShape::Cell:
      ::SetCursor(cellCursor_);
      m.result = TRUE;
      return;
    case CursorShape::Default:
      break;
  }
  m.handled = false;
}

void CKestruneDlg::OnLButtonDown(ui::Message& m) {
  m.handled = false;  // the dialog's own handling runs as well
  const PixelPoint point{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  // The hover state must say the pointer is over the gear: a click that reached it without a cursor update
  // opens nothing.
  if (installations_->GetInstallationCount(false) > 0 && headerGeometry_.Gear().Contains(point.x, point.y) &&
      hoverState_ == HoverState::Gear) {
    OpenExportSettings(LeftControlHeld());
  }
  if (const std::optional<int> k = headerGeometry_.LinkIconAt(point)) ShowLinkMenu(*k);
}

void CKestruneDlg::ShowLinkMenu(int k) {
  ui::PopupMenu menu;
  if (!menu.Create()) return;
  const bool korean = ui::RegistryProfile().GetInt(L"LANGUAGE", L"MENU", 0) == 1;
  const std::vector<LinkMenuItem> items = BuildLinkMenu(k, korean);
  for (size_t position = 0; position < items.size(); ++position) {
    const LinkMenuItem& item = items[position];
    if (item.kind == LinkMenuItem::Kind::Separator) {
      menu.AppendSeparator();
      continue;
    }
    const UINT flags = (item.grayed ? MF_GRAYED : 0u) | (item.disabled ? MF_DISABLED : 0u);
    menu.Append(item.command, ui::Widen(item.text), flags);
    if (item.bitmap >= 0 && static_cast<size_t>(item.bitmap) < menuBitmaps_.size()) {
      menu.SetItemBitmap(static_cast<int>(position), menuBitmaps_[static_cast<size_t>(item.bitmap)]);
    }
  }
  POINT pointer{};
  ::GetCursorPos(&pointer);
  const UINT command = menu.Track(Handle(), pointer);
  if (command == 0) return;
  if (const std::optional<std::string_view> address = LinkCommandAddress(command)) {
    OpenWithShell(Handle(), ui::Widen(*address), nullptr, SW_SHOWNORMAL);
  }
}

// --- lists and buttons -------------------------------------------------------------------------------------

void CKestruneDlg::OnNMDblclkInstalledGames(ui::Message& m) {
  m.result = -1;
  const auto* activated = m.Notify<NMITEMACTIVATE>();
  // Only an existing folder of a listed installation opens; a row's texts are never taken for a path.
  const std::optional<std::string> folder = InstalledGamesDoubleClickTarget(
      activated->iItem, activated->iSubItem, installations_->Folders(), FileSystemDirectoryProbe{});
  if (!folder) return;
  OpenWithShell(nullptr, ui::Widen(*folder), nullptr, SW_SHOW);
  m.result = 0;
}

void CKestruneDlg::OnNMDblclkAdapters(ui::Message& m) {
  m.result = -1;
  const auto* activated = m.Notify<NMITEMACTIVATE>();
  if (!OpensNetworkConnections(activated->iItem, activated->iSubItem)) return;
  OpenWithShell(nullptr, ui::Widen(kControlPanelProgram), ui::Widen(kNetworkConnectionsApplet).c_str(), SW_SHOW);
  m.result = 0;
}

void CKestruneDlg::OnBnClickedCheckPublicIp(ui::Message& m) {
  OpenWithShell(nullptr, ui::Widen(kPublicIpAddressPage), nullptr, SW_SHOWNORMAL);
  m.result = 0;
}

// --- activity blink ----------------------------------------------------------------------------------------

void CKestruneDlg::BlinkOutgoing() { activityBlink_.BlinkOutgoing(); }
void CKestruneDlg::BlinkIncoming() { activityBlink_.BlinkIncoming(); }

// Timer 1000 (every 30 ms).
void CKestruneDlg::OnActivityBlinkTick() {
  const std::optional<int> frame = activityBlink_.Step();
  if (!frame) return;
  for (int row = 0; row < adapterList_.ItemCount(); ++row) adapterList_.SetItemImage(row, *frame);
}

// --- installed-games list ----------------------------------------------------------------------------------

CListCtrlIcon::~CListCtrlIcon() {
  for (HICON icon : marks_) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
}

const ui::MessageMap* CListCtrlIcon::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnReflected(WM_NOTIFY, NM_CUSTOMDRAW, &CListCtrlIcon::OnCustomDraw),
  };
  static const ui::MessageMap map{ui::ListView::Messages(), entries};
  return &map;
}

void CListCtrlIcon::OnCustomDraw(ui::Message& m) {
  auto* draw = m.Notify<NMLVCUSTOMDRAW>();
  m.result = CDRF_DODEFAULT;
  if (marks_[0] == nullptr) {
    if (const HIMAGELIST images = ImageListOf(LVSIL_SMALL)) {
      for (size_t i = 0; i < marks_.size(); ++i) {
        marks_[i] = ::ImageList_GetIcon(images, kFirstMarkImage + static_cast<int>(i), ILD_NORMAL);
      }
    }
  }
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    m.result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT || draw->nmcd.hdc == nullptr) return;
  const LPARAM data = draw->nmcd.lItemlParam;
  if (data < 0 || data >= static_cast<LPARAM>(marks_.size())) return;
  const HICON mark = marks_[static_cast<size_t>(data)];
  RECT bounds{};
  if (mark == nullptr || !ItemRect(static_cast<int>(draw->nmcd.dwItemSpec), bounds, LVIR_BOUNDS)) return;
  ::DrawIconEx(draw->nmcd.hdc, bounds.left + 3, bounds.top + 1, mark, kMarkSize, kMarkSize, 0, nullptr, DI_NORMAL);
}

}  // namespace kestrune
