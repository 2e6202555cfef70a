#include "ui/wnd.h"

#include <commctrl.h>

#include "ui/thread.h"

namespace kestrune::ui {
namespace {

constexpr wchar_t kWndProperty[] = L"Kestrune.Wnd";
constexpr UINT_PTR kSubclassId = 0x4B53;

HINSTANCE g_resourceModule = nullptr;
HWND g_mainWindow = nullptr;

bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

bool Matches(const MessageEntry& e, const Message& m) {
  switch (e.match) {
    case Match::Message:
      return e.message == m.id;
    case Match::Registered:
      return e.registered != nullptr && *e.registered != 0 && *e.registered == m.id;
    case Match::Command:
      return m.id == WM_COMMAND && m.Code() == e.code && InRange(m.ControlId(), e.firstId, e.lastId);
    case Match::Notify:
      return m.id == WM_NOTIFY && m.Code() == e.code && InRange(m.ControlId(), e.firstId, e.lastId);
    case Match::Reflected:
      return false;  // only offered through DispatchReflected
  }
  return false;
}

}  // namespace

UINT Message::ControlId() const {
  if (id == WM_COMMAND) return LOWORD(wParam);
  if (id == WM_NOTIFY) return static_cast<UINT>(reinterpret_cast<const NMHDR*>(lParam)->idFrom);
  return 0;
}

UINT Message::Code() const {
  if (id == WM_COMMAND) return HIWORD(wParam);
  if (id == WM_NOTIFY) return reinterpret_cast<const NMHDR*>(lParam)->code;
  return 0;
}

HINSTANCE ResourceModule() { return g_resourceModule ? g_resourceModule : ::GetModuleHandleW(nullptr); }
void SetResourceModule(HINSTANCE module) { g_resourceModule = module; }

HWND MainWindow() { return g_mainWindow; }
void SetMainWindow(HWND hwnd) { g_mainWindow = hwnd; }

bool RegisterWindowClass(const wchar_t* name, UINT style, HCURSOR cursor, HBRUSH background) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = &Wnd::WindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = cursor ? cursor : ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  if (::RegisterClassExW(&wc) != 0) return true;
  return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

Wnd::~Wnd() {
  if (hwnd_ == nullptr) return;
  const HWND hwnd = hwnd_;
  const Kind kind = kind_;
  UnbindHandle();
  if (kind == Kind::Subclass) {
    ::RemoveWindowSubclass(hwnd, &Wnd::SubclassProc, kSubclassId);
  } else if (::IsWindow(hwnd)) {
    ::DestroyWindow(hwnd);
  }
}

Wnd* Wnd::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return static_cast<Wnd*>(::GetPropW(hwnd, kWndProperty));
}

void Wnd::BindHandle(HWND hwnd) {
  hwnd_ = hwnd;
  ::SetPropW(hwnd, kWndProperty, this);
}

void Wnd::UnbindHandle() {
  if (hwnd_ != nullptr && ::GetPropW(hwnd_, kWndProperty) == this) ::RemovePropW(hwnd_, kWndProperty);
  hwnd_ = nullptr;
  kind_ = Kind::None;
}

bool Wnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, const RECT& rect,
                 HWND parent, UINT id) {
  if (hwnd_ != nullptr) return false;
  const HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  const HWND hwnd = ::CreateWindowExW(exStyle, className, title, style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, parent, menu,
                                      ::GetModuleHandleW(nullptr), this);
  return hwnd != nullptr && hwnd_ == hwnd;
}

bool Wnd::Attach(HWND hwnd) {
  if (hwnd == nullptr || hwnd_ != nullptr || FromHandle(hwnd) != nullptr) return false;
  if (!::SetWindowSubclass(hwnd, &Wnd::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
  BindHandle(hwnd);
  kind_ = Kind::Subclass;
  return true;
}

void Wnd::Detach() {
  if (hwnd_ == nullptr || kind_ != Kind::Subclass) return;
  ::RemoveWindowSubclass(hwnd_, &Wnd::SubclassProc, kSubclassId);
  UnbindHandle();
}

void Wnd::Destroy() {
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

bool Wnd::PreTranslateMessage(MSG&) { return false; }

std::wstring Wnd::Text() const {
  const int length = ::GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(hwnd_, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

void Wnd::SetText(std::wstring_view text) { ::SetWindowTextW(hwnd_, std::wstring(text).c_str()); }

void Wnd::SetItemText(int id, std::wstring_view text) { ::SetDlgItemTextW(hwnd_, id, std::wstring(text).c_str()); }

const MessageMap* Wnd::Messages() const {
  static const MessageMap map{nullptr, {}};
  return &map;
}

LRESULT Wnd::CallDefault(const Message& m) {
  switch (kind_) {
    case Kind::Window:
      return ::DefWindowProcW(m.hwnd, m.id, m.wParam, m.lParam);
    case Kind::Subclass:
      return ::DefSubclassProc(m.hwnd, m.id, m.wParam, m.lParam);
    default:
      return 0;
  }
}

bool Wnd::Dispatch(Message& m) {
  for (const MessageMap* map = Messages(); map != nullptr; map = map->base) {
    for (const MessageEntry& e : map->entries) {
      if (!Matches(e, m)) continue;
      m.handled = true;
      (this->*e.handler)(m);
      return m.handled;
    }
  }
  return false;
}

bool Wnd::DispatchReflected(Message& m) {
  for (const MessageMap* map = Messages(); map != nullptr; map = map->base) {
    for (const MessageEntry& e : map->entries) {
      if (e.match != Match::Reflected || e.message != m.id) continue;
      if (e.code != 0 && e.code != m.Code()) continue;
      m.handled = true;
      (this->*e.handler)(m);
      return m.handled;
    }
  }
  return false;
}

bool Wnd::HandleMessage(Message& m) {
  if (m.id == InvokeMessage()) {
    m.result = RunInvoke(m.lParam) ? kInvokeDone : 0;
    return true;
  }
  HWND child = nullptr;
  if (m.id == WM_NOTIFY) {
    child = m.Notify<NMHDR>()->hwndFrom;
  } else if (m.id == WM_COMMAND) {
    child = reinterpret_cast<HWND>(m.lParam);  // null for menus and accelerators
  } else if (m.id == WM_DRAWITEM && m.wParam != 0) {
    child = m.Notify<DRAWITEMSTRUCT>()->hwndItem;
  }
  if (child != nullptr && child != m.hwnd) {
    if (Wnd* control = FromHandle(child)) {
      Message reflected = m;
      if (control->DispatchReflected(reflected)) {
        m.result = reflected.result;
        return true;
      }
    }
  }
  return Dispatch(m);
}

LRESULT CALLBACK Wnd::WindowProc(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam) {
  Wnd* self = FromHandle(hwnd);
  if (self == nullptr && id == WM_NCCREATE) {
    self = static_cast<Wnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (self != nullptr) {
      self->BindHandle(hwnd);
      self->kind_ = Kind::Window;
    }
  }
  if (self == nullptr) return ::DefWindowProcW(hwnd, id, wParam, lParam);
  Message m{hwnd, id, wParam, lParam};
  const LRESULT result = self->HandleMessage(m) ? m.result : ::DefWindowProcW(hwnd, id, wParam, lParam);
  if (id == WM_NCDESTROY) {
    self->UnbindHandle();
    self->OnFinalMessage();
  }
  return result;
}

LRESULT CALLBACK Wnd::SubclassProc(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Wnd*>(data);
  if (id == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, &Wnd::SubclassProc, kSubclassId);
    const LRESULT result = ::DefSubclassProc(hwnd, id, wParam, lParam);
    if (self->hwnd_ == hwnd) {
      self->UnbindHandle();
      self->OnFinalMessage();
    }
    return result;
  }
  Message m{hwnd, id, wParam, lParam};
  if (self->hwnd_ == hwnd && self->HandleMessage(m)) return m.result;
  return ::DefSubclassProc(hwnd, id, wParam, lParam);
}

bool WalkPreTranslate(MSG& msg, HWND stop) {
  for (HWND hwnd = msg.hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
    if (Wnd* wnd = Wnd::FromHandle(hwnd); wnd != nullptr && wnd->PreTranslateMessage(msg)) return true;
    if (hwnd == stop) break;
  }
  return false;
}

}  // namespace kestrune::ui
