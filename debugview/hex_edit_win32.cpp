#include "debugview/hex_edit_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "ui/shell.h"

namespace kestrune::debugview {
namespace {

constexpr COLORREF kControlBackground = RGB(210, 210, 210);
constexpr COLORREF kAddressBackground = RGB(90, 0, 0);
constexpr COLORREF kAddressText = RGB(255, 0, 0);
constexpr COLORREF kHexBackground = RGB(180, 210, 190);
constexpr COLORREF kHexText = RGB(0, 0, 255);
constexpr COLORREF kAsciiBackground = RGB(0, 20, 0);
constexpr COLORREF kAsciiText = RGB(0, 255, 0);
constexpr UINT kCopyCommand = 0xE122;       // ID_EDIT_COPY
constexpr UINT kPasteCommand = 0xE125;      // ID_EDIT_PASTE
constexpr UINT kSelectAllCommand = 0xE12A;  // ID_EDIT_SELECT_ALL

bool RegisterClassOnce(const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
  wc.hbrBackground = nullptr;
  wc.lpszClassName = name;
  return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void DrawTextAt(HDC dc, int x, int y, const std::string& text) {
  ::TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

void FillBox(HDC dc, const RECT& box, COLORREF color) {
  const COLORREF old = ::SetBkColor(dc, color);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
  ::SetBkColor(dc, old);
}

bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool ShiftHeld() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

CHexEditBase::CHexEditBase()
    : windowText_(::GetSysColor(COLOR_WINDOWTEXT)),
      buttonFace_(::GetSysColor(COLOR_BTNFACE)),
      highlightText_(::GetSysColor(COLOR_HIGHLIGHTTEXT)),
      highlight_(::GetSysColor(COLOR_HIGHLIGHT)) {
  RegisterWindowClasses();
  ClipboardFormat();
  if (::GetStockObject(ANSI_FIXED_FONT) == nullptr) throw std::runtime_error("no stock fixed font");
}

CHexEditBase::~CHexEditBase() {
  if (timerSet_ && IsWindow()) KillTimer(kAutoScrollTimer);
  if (!selfCreated_) Destroy();
}

void CHexEditBase::RegisterWindowClasses() {
  if (!RegisterClassOnce(kHexEditClass, &::DefWindowProcW) ||
      !RegisterClassOnce(kHexEditSelfCreateClass, &CHexEditBase::SelfCreateWndProc)) {
    throw std::runtime_error("the hex view's window classes cannot be registered");
  }
}

UINT CHexEditBase::ClipboardFormat() {
  static const UINT format = ::RegisterClipboardFormatW(L"BinaryData");
  return format;
}

bool CHexEditBase::Create(const wchar_t* windowName, DWORD style, const RECT& rect, HWND parent, UINT id) {
  model_.SetMultiLine((style & ES_MULTILINE) != 0);
  // The class is ours, with the default procedure; subclassing hands its messages to this object.
  const HWND hwnd = ::CreateWindowExW(0, kHexEditClass, windowName, style, rect.left, rect.top,
                                     rect.right - rect.left, rect.bottom - rect.top, parent,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                     nullptr);
  if (hwnd == nullptr) return false;
  if (!Attach(hwnd)) {
    ::DestroyWindow(hwnd);
    return false;
  }
  return true;
}

LRESULT CALLBACK CHexEditBase::SelfCreateWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE && Wnd::FromHandle(hwnd) == nullptr) {
    CHexEditBase* control = nullptr;
    try {
      control = new CHexEditBase();
    } catch (...) {
      return FALSE;
    }
    control->selfCreated_ = true;
    control->model_.SetMultiLine((reinterpret_cast<CREATESTRUCTW*>(lParam)->style & ES_MULTILINE) != 0);
    if (!control->Attach(hwnd)) {
      delete control;
      return FALSE;
    }
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void CHexEditBase::OnFinalMessage() {
  if (selfCreated_) {
    selfCreated_ = false;
    delete this;
  }
}

const ui::MessageMap* CHexEditBase::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnMessage(WM_HEX_UPDATE_SCROLL, &CHexEditBase::OnUpdateScroll),
      ui::OnMessage(WM_CHAR, &CHexEditBase::OnChar),
      ui::OnMessage(WM_SETFONT, &CHexEditBase::OnSetFont),
      ui::OnMessage(WM_GETFONT, &CHexEditBase::OnGetFont),
      ui::OnMessage(WM_TIMER, &CHexEditBase::OnTimer),
      ui::OnMessage(WM_SETFOCUS, &CHexEditBase::OnSetFocus),
      ui::OnMessage(WM_KILLFOCUS, &CHexEditBase::OnKillFocus),
      ui::OnMessage(WM_PAINT, &CHexEditBase::OnPaint),
      ui::OnMessage(WM_SIZE, &CHexEditBase::OnSize),
      ui::OnMessage(WM_VSCROLL, &CHexEditBase::OnVScroll),
      ui::OnMessage(WM_HSCROLL, &CHexEditBase::OnHScroll),
      ui::OnMessage(WM_GETDLGCODE, &CHexEditBase::OnGetDlgCode),
      ui::OnMessage(WM_ERASEBKGND, &CHexEditBase::OnEraseBkgndNoErase),
      ui::OnMessage(WM_LBUTTONDOWN, &CHexEditBase::OnLButtonDown),
      ui::OnMessage(WM_MOUSEMOVE, &CHexEditBase::OnMouseMove),
      ui::OnMessage(WM_LBUTTONUP, &CHexEditBase::OnLButtonUp),
      ui::OnMessage(WM_LBUTTONDBLCLK, &CHexEditBase::OnLButtonDblClk),
      ui::OnMessage(WM_KEYDOWN, &CHexEditBase::OnKeyDown),
      ui::OnMessage(WM_MOUSEWHEEL, &CHexEditBase::OnMouseWheel),
      ui::OnMessage(WM_CONTEXTMENU, &CHexEditBase::OnContextMenu),
      ui::OnCommand(0, kCopyCommand, &CHexEditBase::OnEditCopy),
      ui::OnCommand(0, kPasteCommand, &CHexEditBase::OnEditPaste),
      ui::OnCommand(0, kSelectAllCommand, &CHexEditBase::OnEditSelectAll),
  };
  static const ui::MessageMap map{ui::Wnd::Messages(), entries};
  return &map;
}

// --- state from the holder ----------------------------------------------------------------------------------

void CHexEditBase::SetData(const uint8_t* bytes, uint32_t length, bool repaint) {
  model_.SetData(bytes != nullptr ? std::span<const uint8_t>(bytes, length) : std::span<const uint8_t>());
  if (repaint && IsWindow()) Invalidate(false);
  SetEditCaretPos(0, true);
}

void CHexEditBase::SetSelection(uint32_t start, uint32_t end, bool makeVisible, bool repaint) {
  EnsureLayout();
  model_.SetSelection(start, end, makeVisible);
  if (makeVisible) UpdateScrollBars();
  if (repaint && IsWindow()) Invalidate(false);
}

void CHexEditBase::SetShowAddress(bool show, bool repaint) {
  if (show == model_.ShowAddress()) return;
  model_.SetShowAddress(show);
  AfterColumnChange(repaint);
}

void CHexEditBase::SetShowAscii(bool show, bool repaint) {
  if (show == model_.ShowAscii()) return;
  model_.SetShowAscii(show);
  AfterColumnChange(repaint);
}

void CHexEditBase::AfterColumnChange(bool repaint) {
  if (!IsWindow()) return;
  PlaceCaret();
  if (repaint) Invalidate(false);
}

void CHexEditBase::SetReadOnly(bool readOnly, bool repaint) {
  model_.SetReadOnly(readOnly);
  if (repaint && IsWindow()) Invalidate(false);
}

void CHexEditBase::SetEditCaretPos(uint32_t index, bool highNibble) {
  model_.SetCaret(index, highNibble);
  if (!model_.HasData() || !IsWindow()) return;
  PlaceCaret();
}

// --- layout, caret and scroll bars ---------------------------------------------------------------------------

void CHexEditBase::EnsureLayout() {
  if (!IsWindow() || !model_.LayoutStale()) return;
  RECT client{};
  ::GetClientRect(Handle(), &client);
  const HDC dc = ::GetDC(Handle());
  int charWidth = 8;
  SIZE extent{8, 16};
  {
    ui::SelectionScope font(dc, reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT)));
    ::GetCharWidth32W(dc, L'0', L'0', &charWidth);
    ::GetTextExtentPoint32W(dc, L"0", 1, &extent);
  }
  ::ReleaseDC(Handle(), dc);
  model_.ComputeLayout(client.right, client.bottom, charWidth, extent.cy);
  Post(WM_HEX_UPDATE_SCROLL);
}

void CHexEditBase::PlaceCaret() {
  EnsureLayout();
  const auto box = ::GetFocus() == Handle() ? model_.CaretBox() : std::nullopt;
  if (!box) {
    DestroyEditCaret();
    return;
  }
  if (!caretExists_ || caretWidth_ != box->width || caretHeight_ != box->height) {
    DestroyEditCaret();
    caretExists_ = ::CreateCaret(Handle(), nullptr, box->width, box->height) != FALSE;
    caretWidth_ = box->width;
    caretHeight_ = box->height;
  }
  ::SetCaretPos(box->x, box->y);
  ::ShowCaret(Handle());
}

void CHexEditBase::DestroyEditCaret() {
  if (!caretExists_) return;
  ::DestroyCaret();
  caretExists_ = false;
}

void CHexEditBase::UpdateScrollBars() {
  if (!IsWindow() || !model_.MultiLine()) return;
  EnsureLayout();
  auto apply = [this](int bar, const HexScrollBar& state) {
    if (!state.shown) {
      ::ShowScrollBar(Handle(), bar, FALSE);
      return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = state.maximum;
    info.nPage = static_cast<UINT>(state.page);
    info.nPos = state.position;
    ::ShowScrollBar(Handle(), bar, TRUE);
    ::EnableScrollBar(Handle(), bar, ESB_ENABLE_BOTH);
    ::SetScrollInfo(Handle(), bar, &info, TRUE);
  };
  apply(SB_VERT, model_.VerticalBar());
  apply(SB_HORZ, model_.HorizontalBar());
}

void CHexEditBase::Repaint() {
  if (IsWindow()) Invalidate(false);
}

void CHexEditBase::AfterInput() {
  UpdateScrollBars();
  PlaceCaret();
  Repaint();
  SyncAutoScrollTimer();
}

void CHexEditBase::SyncAutoScrollTimer() {
  if (model_.AutoScrolling() && !timerSet_) {
    timerSet_ = SetTimer(kAutoScrollTimer, 5) != 0;
  } else if (!model_.AutoScrolling() && timerSet_) {
    KillTimer(kAutoScrollTimer);
    timerSet_ = false;
  }
}

void CHexEditBase::NotifyParent(WORD code) {
  const HWND parent = ::GetParent(Handle());
  if (parent == nullptr) return;
  const auto id = static_cast<WORD>(::GetDlgCtrlID(Handle()));
  ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Handle()));
}

HexPoint CHexEditBase::ClientPoint(LPARAM lParam) const { return HexPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// --- messages ------------------------------------------------------------------------------------------------

void CHexEditBase::OnUpdateScroll(ui::Message& m) {
  UpdateScrollBars();
  m.result = 0;
}

void CHexEditBase::OnChar(ui::Message& m) { m.result = 0; }  // typing changes no byte

void CHexEditBase::OnSetFont(ui::Message& m) {
  const auto given = reinterpret_cast<HFONT>(m.wParam);
  LOGFONTW description{};
  if (given != nullptr && ::GetObjectW(given, sizeof description, &description) == sizeof description &&
      (description.lfPitchAndFamily & 0x03) == FIXED_PITCH) {
    font_.Reset(::CreateFontIndirectW(&description));
  }
  model_.MarkLayoutStale();
  if (LOWORD(m.lParam) != 0 && IsWindow()) Invalidate(false);
  m.result = 0;
}

void CHexEditBase::OnGetFont(ui::Message& m) {
  m.result = reinterpret_cast<LRESULT>(font_ ? font_.Get() : static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT)));
}

void CHexEditBase::OnTimer(ui::Message& m) {
  if (m.wParam != kAutoScrollTimer) {
    m.handled = false;
    return;
  }
  if (!model_.HasData() || !model_.AutoScrolling()) return;
  model_.TimerTick();
  AfterInput();
}

void CHexEditBase::OnSetFocus(ui::Message&) {
  if (!model_.HasData()) return;
  PlaceCaret();
  Repaint();
}

void CHexEditBase::OnKillFocus(ui::Message&) {
  DestroyEditCaret();
  Repaint();
}

void CHexEditBase::PaintColumns(HDC dc) {
  const HexLayout& l = model_.Layout();
  const int offset = static_cast<int>(model_.HorzOffset());
  const int left = l.paint.left;
  auto strip = [&](int x, int width, COLORREF color) {
    FillBox(dc, RECT{left + x - offset, l.paint.top, left + x - offset + width, l.paint.bottom}, color);
  };
  if (model_.ShowAddress()) strip(l.addressX, l.addressWidth - kHexMargin, kAddressBackground);
  strip(l.hexX, l.hexWidth - kHexMargin, kHexBackground);
  if (model_.ShowAscii()) strip(l.asciiX, l.asciiWidth, kAsciiBackground);
  if (!model_.HasData()) return;

  const bool focused = ::GetFocus() == Handle();
  const auto selection = model_.SelectedRange();
  const bool drawSelection = selection && (focused || model_.MultiLine());
  const uint32_t rows = model_.RowCount();
  for (uint32_t r = model_.TopRow(), i = 0; r < rows && i < static_cast<uint32_t>(l.visibleRows); ++r, ++i) {
    const int y = l.paint.top + static_cast<int>(i) * l.charHeight;
    if (model_.ShowAddress()) {
      ::SetBkMode(dc, OPAQUE);
      ::SetBkColor(dc, kAddressBackground);
      ::SetTextColor(dc, kAddressText);
      DrawTextAt(dc, left + l.addressX - offset, y, model_.AddressText(r));
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kHexText);
    const int hexLeft = left + l.hexX - offset;
    DrawTextAt(dc, hexLeft, y, model_.HexText(r));
    if (drawSelection) {
      const uint64_t first = static_cast<uint64_t>(r) * l.bytesPerRow;
      const uint64_t last = std::min<uint64_t>(first + l.bytesPerRow, model_.Length()) - 1;
      if (selection->first <= last && selection->second >= first) {
        const int c0 = static_cast<int>(std::max<uint64_t>(selection->first, first) - first);
        const int c1 = static_cast<int>(std::min<uint64_t>(selection->second, last) - first);
        const RECT box{hexLeft + 3 * c0 * l.charWidth, y + 1, hexLeft + (3 * c1 + 2) * l.charWidth + 1,
                       y + l.charHeight};
        FillBox(dc, box, focused ? highlight_ : buttonFace_);
        ::SetTextColor(dc, focused ? highlightText_ : windowText_);
        DrawTextAt(dc, box.left, y, model_.HexText(r).substr(3 * c0, 3 * (c1 - c0) + 2));
      }
    }
    if (model_.ShowAscii()) {
      ::SetBkMode(dc, OPAQUE);
      ::SetBkColor(dc, kAsciiBackground);
      ::SetTextColor(dc, kAsciiText);
      DrawTextAt(dc, left + l.asciiX - offset, y, model_.AsciiText(r));
    }
  }
}

void CHexEditBase::OnPaint(ui::Message&) {
  PAINTSTRUCT ps;
  const HDC target = ::BeginPaint(Handle(), &ps);
  RECT client{};
  ::GetClientRect(Handle(), &client);
  EnsureLayout();
  {
    ui::MemoryDc memory(target, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    if (memory.Ok()) {
      const HDC dc = memory.Dc();
      ui::SelectionScope font(dc, reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT)));
      FillBox(dc, client, kControlBackground);
      const HexRect& p = model_.Layout().paint;
      const HRGN clip = ::CreateRectRgn(p.left - 2, p.top, p.right + 2, p.bottom);
      ::SelectClipRgn(dc, clip);
      PaintColumns(dc);
      ::SelectClipRgn(dc, nullptr);
      ::DeleteObject(clip);
      memory.CopyTo(target);
    }
  }
  ::EndPaint(Handle(), &ps);
}

void CHexEditBase::OnSize(ui::Message& m) {
  m.handled = false;
  model_.MarkLayoutStale();
  EnsureLayout();
  PlaceCaret();
  UpdateScrollBars();
}

void CHexEditBase::OnVScroll(ui::Message& m) {
  if (!model_.HasData()) return;
  const int page = model_.Layout().fullRows;
  switch (LOWORD(m.wParam)) {
    case SB_LINEUP: model_.ScrollRowsBy(-1); break;
    case SB_LINEDOWN: model_.ScrollRowsBy(1); break;
    case SB_PAGEUP: model_.ScrollRowsBy(-page); break;
    case SB_PAGEDOWN: model_.ScrollRowsBy(page); break;
    case SB_THUMBTRACK: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      ::GetScrollInfo(Handle(), SB_VERT, &info);
      model_.SetTopRow(info.nTrackPos);
      break;
    }
    default: return;
  }
  AfterInput();
}

void CHexEditBase::OnHScroll(ui::Message& m) {
  if (!model_.HasData()) return;
  const HexLayout& l = model_.Layout();
  switch (LOWORD(m.wParam)) {
    case SB_LINELEFT: model_.ScrollPixelsBy(-l.charWidth); break;
    case SB_LINERIGHT: model_.ScrollPixelsBy(l.charWidth); break;
    case SB_PAGELEFT: model_.ScrollPixelsBy(-l.paint.Width()); break;
    case SB_PAGERIGHT: model_.ScrollPixelsBy(l.paint.Width()); break;
    case SB_THUMBTRACK: model_.SetHorzScroll(HIWORD(m.wParam)); break;
    default: return;
  }
  AfterInput();
}

void CHexEditBase::OnGetDlgCode(ui::Message& m) { m.result = DLGC_WANTALLKEYS; }

void CHexEditBase::OnEraseBkgndNoErase(ui::Message& m) { m.result = 1; }

void CHexEditBase::OnLButtonDown(ui::Message& m) {
  ::SetFocus(Handle());
  if (!model_.HasData()) return;
  EnsureLayout();
  const HexPoint p = ClientPoint(m.lParam);
  const int dx = ::GetSystemMetrics(SM_CXDRAG);
  const int dy = ::GetSystemMetrics(SM_CYDRAG);
  model_.LButtonDown(p, HexRect{p.x - dx / 2, p.y - dy / 2, p.x + dx / 2 + dx % 2, p.y + dy / 2 + dy % 2});
  ::SetCapture(Handle());
  AfterInput();
}

void CHexEditBase::OnMouseMove(ui::Message& m) {
  if (!model_.HasData()) return;
  const bool down = (m.wParam & MK_LBUTTON) != 0;
  const uint32_t caret = model_.CaretIndex();
  const uint32_t end = model_.SelectionEnd();
  model_.MouseMove(ClientPoint(m.lParam), down);
  SyncAutoScrollTimer();
  if (caret != model_.CaretIndex() || end != model_.SelectionEnd()) AfterInput();
}

void CHexEditBase::OnLButtonUp(ui::Message&) {
  if (::GetCapture() == Handle()) ::ReleaseCapture();
  model_.LButtonUp();
  SyncAutoScrollTimer();
  Repaint();
}

void CHexEditBase::OnLButtonDblClk(ui::Message& m) {
  ::SetFocus(Handle());
  if (!model_.HasData()) return;
  model_.DoubleClick(ClientPoint(m.lParam));
  AfterInput();
}

void CHexEditBase::OnKeyDown(ui::Message& m) {
  static constexpr std::pair<UINT, HexKey> kKeys[] = {
      {VK_PRIOR, HexKey::PageUp}, {VK_NEXT, HexKey::PageDown}, {VK_END, HexKey::End},     {VK_HOME, HexKey::Home},
      {VK_LEFT, HexKey::Left},    {VK_UP, HexKey::Up},         {VK_RIGHT, HexKey::Right}, {VK_DOWN, HexKey::Down},
  };
  if (m.wParam == VK_TAB) {
    const HWND parent = ::GetParent(Handle());
    if (const HWND next = ::GetNextDlgTabItem(parent, Handle(), ShiftHeld())) ::SetFocus(next);
    return;
  }
  for (const auto& [vk, key] : kKeys) {
    if (m.wParam != vk) continue;
    EnsureLayout();
    model_.KeyDown(key, ShiftHeld());
    AfterInput();
    return;
  }
  m.handled = false;
}

void CHexEditBase::OnMouseWheel(ui::Message& m) {
  model_.Wheel(GET_WHEEL_DELTA_WPARAM(m.wParam));
  AfterInput();
  m.result = 1;
}

void CHexEditBase::OnContextMenu(ui::Message& m) {
  POINT screen{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  if (screen.x == -1 && screen.y == -1) {
    screen = POINT{5, 5};
    ::ClientToScreen(Handle(), &screen);
  } else {
    POINT client = screen;
    ::ScreenToClient(Handle(), &client);
    EnsureLayout();
    model_.ContextMenuAt(HexPoint{client.x, client.y});
    AfterInput();
  }
  ui::PopupMenu menu;
  if (!menu.Create()) return;
  const bool canPaste = ::IsClipboardFormatAvailable(ClipboardFormat()) && !model_.ReadOnly();
  menu.Append(kCopyCommand, L"Copy", model_.HasSelection() ? MF_ENABLED : MF_GRAYED | MF_DISABLED);
  menu.Append(kPasteCommand, L"Paste", canPaste ? MF_ENABLED : MF_GRAYED | MF_DISABLED);
  PrepareContextMenu(menu.Popup());
  if (const UINT command = menu.Track(Handle(), screen, TPM_LEFTALIGN | TPM_LEFTBUTTON)) Send(WM_COMMAND, command);
}

void CHexEditBase::OnEditCopy(ui::Message&) {
  if (!model_.HasSelection()) return;
  const std::vector<uint8_t> block = model_.CopyBlock();
  const std::string text = model_.CopyText();
  // Both blocks first: only a whole copy replaces what the clipboard holds.
  ui::ClipboardBlocks blocks(clipboardAllocate_);
  if (blocks.Add(ClipboardFormat(), block.data(), block.size()) && blocks.Add(CF_TEXT, text.c_str(), text.size() + 1)) {
    blocks.PutOn(Handle());
  }
}

void CHexEditBase::OnEditPaste(ui::Message&) {
  if (model_.ReadOnly() || !model_.HasData()) return;
  std::optional<std::vector<unsigned char>> block;
  {
    ui::Clipboard clipboard(Handle());
    if (!clipboard.IsOpen()) return;
    block = clipboard.GetBytes(ClipboardFormat());
  }
  if (!block) return;
  EnsureLayout();
  const bool changed = model_.Paste(*block);
  AfterInput();
  if (changed) NotifyParent(EN_CHANGE);
}

void CHexEditBase::OnEditSelectAll(ui::Message&) {
  if (!model_.HasData()) return;
  model_.SelectAll();
  Repaint();
}

bool CHexEditBase::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.hwnd == Handle() && CtrlHeld()) {
    switch (msg.wParam) {
      case 'A': Send(WM_COMMAND, kSelectAllCommand); return true;
      case 'C': Send(WM_COMMAND, kCopyCommand); return true;
      case 'V': Send(WM_COMMAND, kPasteCommand); return true;
      default: break;
    }
  }
  return Wnd::PreTranslateMessage(msg);
}

}  // namespace kestrune::debugview
