// The installation picker (dialog 147) and the restart notice (dialog 145).
#include <windows.h>
#include <commctrl.h>

#include "layout/setup_dialogs_win32.h"
#include "resources/resource_ids.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr UINT kOkText = 192;
constexpr UINT kCancelText = 193;
constexpr UINT kSelectorCaption = 194;
constexpr UINT kBannerText = 185;
constexpr UINT kNoticeText = 190;
constexpr UINT kNoticeCaption = 191;
constexpr int kTileIconSize = 48;
constexpr int kTileWidth = 500;
constexpr int kTileLines = 3;

}  // namespace

// --- CDialogSelector ---------------------------------------------------------------------------------------

CDialogSelector::CDialogSelector(const InstallationList* installations, HWND parent)
    : ui::Dialog(IDD_SELECTOR), installations_(installations), parent_(parent) {}

const ui::MessageMap* CDialogSelector::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnNotify(LVN_ITEMCHANGED, IDC_SELECTOR_LIST, &CDialogSelector::OnLvnItemchangedList),
  };
  static const ui::MessageMap map{ui::Dialog::Messages(), entries};
  return &map;
}

void CDialogSelector::DoDataExchange(ui::DataExchange& dx) { dx.Control(IDC_SELECTOR_LIST, list_); }

bool CDialogSelector::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  if (installations_ == nullptr || installations_->empty()) {
    EndDialog(IDCANCEL);
    return true;
  }

  // The list view owns its normal image list (no shared-images style) and destroys it with itself.
  const HIMAGELIST images = ImageList_Create(kTileIconSize, kTileIconSize, ILC_COLOR32 | ILC_MASK, 10, 10);
  const auto icon = static_cast<HICON>(::LoadImageW(ui::ResourceModule(), MAKEINTRESOURCEW(IDI_INSTALLATION),
                                                    IMAGE_ICON, kTileIconSize, kTileIconSize, LR_DEFAULTCOLOR));
  if (images != nullptr && icon != nullptr) ImageList_AddIcon(images, icon);
  if (icon != nullptr) ::DestroyIcon(icon);

  for (size_t column = 0; column < kSelectorColumns.size(); ++column) {
    list_.InsertColumn(static_cast<int>(column), ui::Widen(kSelectorColumns[column].title),
                       kSelectorColumns[column].width);
  }
  list_.SetExtendedStyle(ui::kReportListStyles);
  list_.SetView(LV_VIEW_TILE);
  if (images != nullptr) list_.SetImageList(images, LVSIL_NORMAL);
  list_.SetTileView(kTileWidth, kTileLines);

  for (size_t i = 0; i < installations_->size(); ++i) {
    const CDCSInstallation* installation = (*installations_)[i];
    if (installation == nullptr) continue;
    const std::array<std::string, 3> texts = SelectorRowTexts(*installation);
    const int item = list_.InsertItem(list_.ItemCount(), ui::Widen(texts[0]), 0);
    list_.SetItemText(item, 1, ui::Widen(texts[1]));
    list_.SetItemText(item, 2, ui::Widen(texts[2]));
    list_.SetTileColumns(item, {1, 2});
  }
  if (list_.ItemCount() > 0) list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  state_.Filled(list_.ItemCount());
  ShowOkState();

  SetItemText(IDOK, ui::LoadText(kOkText));
  SetItemText(IDCANCEL, ui::LoadText(kCancelText));
  SetText(ui::LoadText(kSelectorCaption));
  return true;
}

void CDialogSelector::OnLvnItemchangedList(ui::Message& m) {
  const auto* change = m.Notify<NMLISTVIEW>();
  state_.ItemChanged(change->iItem, (change->uNewState & LVIS_SELECTED) != 0);
  ShowOkState();
  m.result = 0;
}

void CDialogSelector::ShowOkState() { ::EnableWindow(Item(IDOK), state_.OkEnabled() ? TRUE : FALSE); }

std::optional<int> PickInstallation(const InstallationList& installations) {
  CDialogSelector picker(&installations, nullptr);
  if (picker.DoModal() != IDOK) return std::nullopt;
  const int picked = picker.Result();
  if (picked < 0 || static_cast<size_t>(picked) >= installations.size()) return std::nullopt;
  return picked;
}

// --- CDialogChangeSettings ---------------------------------------------------------------------------------

CDialogChangeSettings::CDialogChangeSettings(HWND parent) : ui::Dialog(IDD_CHANGE_SETTINGS), parent_(parent) {}

const ui::MessageMap* CDialogChangeSettings::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnMessage(WM_PAINT, &CDialogChangeSettings::OnPaint),
  };
  static const ui::MessageMap map{ui::Dialog::Messages(), entries};
  return &map;
}

bool CDialogChangeSettings::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  if (const HMENU menu = ::GetSystemMenu(Handle(), FALSE); menu != nullptr) {
    ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  }
  banner_.Reset(static_cast<HBITMAP>(
      ::LoadImageW(ui::ResourceModule(), MAKEINTRESOURCEW(IDB_RESTART_BANNER), IMAGE_BITMAP, 0, 0, 0)));
  SetItemText(IDC_CHANGE_NOTICE, ui::LoadText(kNoticeText));
  SetText(ui::LoadText(kNoticeCaption));
  return true;
}

bool CDialogChangeSettings::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return true;
  return ui::Dialog::PreTranslateMessage(msg);
}

void CDialogChangeSettings::OnPaint(ui::Message& m) {
  PAINTSTRUCT paint;
  const HDC dc = ::BeginPaint(Handle(), &paint);
  if (banner_) {
    if (!font_) {
      LOGFONTW face{};
      face.lfHeight = -::MulDiv(10, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
      face.lfCharSet = DEFAULT_CHARSET;
      ::lstrcpynW(face.lfFaceName, L"Arial", LF_FACESIZE);
      font_.Reset(::CreateFontIndirectW(&face));
    }
    BITMAP size{};
    ::GetObjectW(banner_.Get(), sizeof size, &size);
    {
      ui::CompatibleDc source(dc);
      ui::SelectionScope picture(source.Get(), banner_.Get());
      ::BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source.Get(), 0, 0, SRCCOPY);
    }
    RECT textRect{};
    ::GetWindowRect(Item(IDC_CHANGE_BANNER_TEXT), &textRect);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&textRect), 2);
    const std::wstring text = ui::LoadText(kBannerText);
    ui::TextScope scope(dc, font_.Get(), RGB(0, 0, 0));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_LEFT | DT_TOP);
  }
  ::EndPaint(Handle(), &paint);
  m.result = 0;
}

void ShowRestartNotice() {
  CDialogChangeSettings notice(nullptr);
  notice.DoModal();
}

}  // namespace kestrune
