#include "ui/controls.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrune::ui {
namespace {

void MakeOwnerDrawn(HWND button) {
  const LONG_PTR style = ::GetWindowLongPtrW(button, GWL_STYLE);
  if ((style & BS_TYPEMASK) == BS_OWNERDRAW) return;
  ::SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
}

// Sets the fields of one item that the mask names; fill writes them.
template <class Fill>
bool SetItemField(const ListView& list, int item, UINT mask, Fill fill) {
  LVITEMW it{};
  it.mask = mask;
  it.iItem = item;
  fill(it);
  return list.Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)) != 0;
}

}  // namespace

// --- ImageList -------------------------------------------------------------------------------------------

ImageList::~ImageList() { Destroy(); }

ImageList::ImageList(ImageList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}

ImageList& ImageList::operator=(ImageList&& other) noexcept {
  if (this != &other) {
    Destroy();
    list_ = std::exchange(other.list_, nullptr);
  }
  return *this;
}

bool ImageList::LoadBitmap(UINT bitmapId, int cx, UINT colorFlags, int initial, int grow, COLORREF maskColor) {
  Destroy();
  const auto bitmap = static_cast<HBITMAP>(
      ::LoadImageW(ResourceModule(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return false;
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  list_ = ::ImageList_Create(cx, info.bmHeight, colorFlags | ILC_MASK, initial, grow);
  const bool added = list_ != nullptr && ::ImageList_AddMasked(list_, bitmap, maskColor) >= 0;
  ::DeleteObject(bitmap);
  if (!added) Destroy();
  return added;
}

int ImageList::AddIcon(HICON icon) { return list_ ? ::ImageList_AddIcon(list_, icon) : -1; }

int ImageList::Count() const { return list_ ? ::ImageList_GetImageCount(list_) : 0; }

HICON ImageList::Icon(int i) const { return list_ ? ::ImageList_GetIcon(list_, i, ILD_NORMAL) : nullptr; }

void ImageList::Destroy() {
  if (list_ != nullptr) ::ImageList_Destroy(list_);
  list_ = nullptr;
}

// --- ListView --------------------------------------------------------------------------------------------

int ListView::InsertColumn(int column, std::wstring_view title, int width, int format) {
  std::wstring text(title);
  LVCOLUMNW col{};
  col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  col.fmt = format;
  col.cx = width;
  col.pszText = text.data();
  col.iSubItem = column;
  return static_cast<int>(Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col)));
}

bool ListView::SetColumnTitle(int column, std::wstring_view title) {
  if (column < 0 || column >= ColumnCount()) return false;
  std::wstring text(title);
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT;
  col.pszText = text.data();
  return Send(LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col)) != 0;
}

int ListView::ColumnCount() const {
  const HWND header = Header();
  return header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int ListView::ColumnWidth(int column) const {
  return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

void ListView::SetExtendedStyle(DWORD styles) { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles); }

void ListView::SetImageList(HIMAGELIST list, int which) {
  Send(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list));
}

HIMAGELIST ListView::ImageListOf(int which) const {
  return reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
}

int ListView::ItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }

int ListView::InsertItem(int item, std::wstring_view text, int image) {
  std::wstring copy(text);
  LVITEMW it{};
  it.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
  it.iItem = item;
  it.pszText = copy.data();
  it.iImage = image;
  return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}

bool ListView::SetItemText(int item, int column, std::wstring_view text) {
  std::wstring copy(text);
  LVITEMW it{};
  it.iSubItem = column;
  it.pszText = copy.data();
  return Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)) != 0;
}

std::wstring ListView::ItemText(int item, int column) const {
  // The list copies at most the buffer's size; grow until the text fits.
  for (size_t size = 256;; size *= 2) {
    std::vector<wchar_t> buffer(size, L'\0');
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = buffer.data();
    it.cchTextMax = static_cast<int>(size);
    const auto length =
        static_cast<size_t>(Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
    if (length + 1 < size || size >= (1u << 20)) return std::wstring(it.pszText, std::min(length, size - 1));
  }
}

bool ListView::SetItemImage(int item, int image) {
  return SetItemField(*this, item, LVIF_IMAGE, [&](LVITEMW& it) { it.iImage = image; });
}

bool ListView::SetItemIndent(int item, int indent) {
  return SetItemField(*this, item, LVIF_INDENT, [&](LVITEMW& it) { it.iIndent = indent; });
}

bool ListView::SetItemData(int item, LPARAM data) {
  return SetItemField(*this, item, LVIF_PARAM, [&](LVITEMW& it) { it.lParam = data; });
}

LPARAM ListView::ItemData(int item) const {
  LVITEMW it{};
  it.mask = LVIF_PARAM;
  it.iItem = item;
  return Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)) ? it.lParam : 0;
}

bool ListView::DeleteItem(int item) { return Send(LVM_DELETEITEM, static_cast<WPARAM>(item)) != 0; }

bool ListView::DeleteAllItems() { return Send(LVM_DELETEALLITEMS) != 0; }

bool ListView::SetItemState(int item, UINT state, UINT mask) {
  LVITEMW it{};
  it.state = state;
  it.stateMask = mask;
  return Send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)) != 0;
}

UINT ListView::ItemState(int item, UINT mask) const {
  return static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}

int ListView::NextItem(int start, UINT flags) const {
  return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
}

bool ListView::EnsureVisible(int item) { return Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE) != 0; }

bool ListView::ItemRect(int item, RECT& rect, int code) const {
  rect.left = code;
  return Send(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)) != 0;
}

int ListView::SubItemHitTest(POINT client, int* column) const {
  LVHITTESTINFO info{};
  info.pt = client;
  const int item = static_cast<int>(Send(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (column != nullptr) *column = info.iSubItem;
  return (info.flags & LVHT_ONITEM) ? item : -1;
}

HWND ListView::Header() const { return reinterpret_cast<HWND>(Send(LVM_GETHEADER)); }

void ListView::SetItemCount(int count, DWORD flags) { Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), flags); }

void ListView::RedrawItems(int first, int last) {
  Send(LVM_REDRAWITEMS, static_cast<WPARAM>(first), static_cast<LPARAM>(last));
}

bool ListView::SetView(DWORD view) { return Send(LVM_SETVIEW, view) == 1; }

bool ListView::SetTileView(int tileWidth, int lines) {
  LVTILEVIEWINFO info{};
  info.cbSize = sizeof info;
  info.dwMask = LVTVIM_TILESIZE | LVTVIM_COLUMNS;
  info.dwFlags = LVTVIF_FIXEDWIDTH;
  info.sizeTile.cx = tileWidth;
  info.cLines = lines;
  return Send(LVM_SETTILEVIEWINFO, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

bool ListView::SetTileColumns(int item, std::initializer_list<UINT> columns) {
  std::vector<UINT> list(columns);
  LVTILEINFO info{};
  info.cbSize = sizeof info;
  info.iItem = item;
  info.cColumns = static_cast<UINT>(list.size());
  info.puColumns = list.data();
  return Send(LVM_SETTILEINFO, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

// --- ComboBox --------------------------------------------------------------------------------------------

int ComboBox::AddString(std::wstring_view text) {
  return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::wstring(text).c_str())));
}
void ComboBox::ResetContent() { Send(CB_RESETCONTENT); }
int ComboBox::Count() const { return static_cast<int>(Send(CB_GETCOUNT)); }
int ComboBox::Selection() const { return static_cast<int>(Send(CB_GETCURSEL)); }
void ComboBox::SetSelection(int index) { Send(CB_SETCURSEL, static_cast<WPARAM>(index)); }

// --- ToolTip ---------------------------------------------------------------------------------------------

bool ToolTip::Create(HWND parent, DWORD styles) {
  if (Handle() != nullptr) return false;
  const HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | styles, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
  return tip != nullptr && Attach(tip);
}

void ToolTip::SetMaxTipWidth(int pixels) { Send(TTM_SETMAXTIPWIDTH, 0, pixels); }

void ToolTip::SetDelayTime(DWORD which, int milliseconds) { Send(TTM_SETDELAYTIME, which, MAKELPARAM(milliseconds, 0)); }

bool ToolTip::AddTool(HWND window, UINT_PTR id, std::wstring_view text, const RECT* rect, UINT flags) {
  std::wstring copy(text);
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = flags | (rect == nullptr ? TTF_IDISHWND : 0);
  info.hwnd = window;
  info.uId = rect == nullptr ? reinterpret_cast<UINT_PTR>(window) : id;
  if (rect != nullptr) info.rect = *rect;
  info.lpszText = copy.data();
  return Send(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void ToolTip::DelTool(HWND window, UINT_PTR id) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = window;
  info.uId = id;
  Send(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTip::RelayEvent(const MSG& msg) {
  if (Handle() != nullptr) Send(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// --- ColorButton -----------------------------------------------------------------------------------------

const MessageMap* ColorButton::Messages() const {
  static const MessageEntry entries[] = {
      OnReflected(WM_DRAWITEM, 0, &ColorButton::OnDrawItem),
      OnMessage(WM_SETCURSOR, &ColorButton::OnSetCursor),
  };
  static const MessageMap map{Wnd::Messages(), entries};
  return &map;
}

bool ColorButton::Bind(HWND dialog, int id) {
  if (Handle() == nullptr && !Attach(::GetDlgItem(dialog, id))) return false;
  MakeOwnerDrawn(Handle());
  return true;
}

void ColorButton::SetColors(COLORREF text, COLORREF face, bool redraw) {
  text_ = text;
  face_ = face;
  if (Handle() == nullptr) return;
  MakeOwnerDrawn(Handle());
  if (redraw) ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void ColorButton::SetTooltip(std::wstring_view text) {
  if (Handle() == nullptr) return;
  if (tip_.Handle() == nullptr && !tip_.Create(::GetParent(Handle()), TTS_ALWAYSTIP | TTS_NOPREFIX)) return;
  tip_.DelTool(Handle(), reinterpret_cast<UINT_PTR>(Handle()));
  tip_.AddTool(Handle(), 0, text, nullptr);
}

void ColorButton::OnDrawItem(Message& m) {
  const auto& item = *m.Notify<DRAWITEMSTRUCT>();
  RECT rect = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const HBRUSH face = ::CreateSolidBrush(face_);
  ::FillRect(item.hDC, &rect, face);
  ::DeleteObject(face);
  ::DrawEdge(item.hDC, &rect, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  const std::wstring text = Text();
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::SetTextColor(item.hDC, (item.itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT) : text_);
  if (pushed) ::OffsetRect(&rect, 1, 1);
  ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = item.rcItem;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(item.hDC, &focus);
  }
  m.result = TRUE;
}

void ColorButton::OnSetCursor(Message& m) {
  if (!hand_) {
    m.handled = false;
    return;
  }
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  m.result = TRUE;
}

}  // namespace kestrune::ui
