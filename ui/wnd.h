#pragma once
// The window base of our small Win32 framework. A Wnd wraps one window handle and dispatches its messages
// through a per-class message table; the tables of derived classes chain to their base's table. Three kinds of
// windows feed it: windows of a class registered with RegisterWindowClass, dialogs (dialog.h) and existing
// windows subclassed by Attach (the controls of a dialog). Messages that a child sends to its parent
// (WM_NOTIFY, WM_COMMAND from a control, WM_DRAWITEM) are offered to the child's own wrapper first.
#include <windows.h>

#include <span>
#include <string>
#include <string_view>

namespace kestrune::ui {

class Wnd;

// One message as a handler sees it. A handler writes result; it clears handled to let the default processing
// run (for a dialog: the dialog manager's; for other windows: the window's original procedure).
struct Message {
  HWND hwnd = nullptr;
  UINT id = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool handled = true;

  UINT ControlId() const;  // WM_COMMAND and WM_NOTIFY: the sending control's id
  UINT Code() const;       // WM_COMMAND: the notification code; WM_NOTIFY: NMHDR::code
  template <class T>
  T* Notify() const {
    return reinterpret_cast<T*>(lParam);
  }
};

using Handler = void (Wnd::*)(Message&);

enum class Match : unsigned char {
  Message,     // any message with this id
  Command,     // WM_COMMAND with this code from controls firstId..lastId
  Notify,      // WM_NOTIFY with this code from controls firstId..lastId
  Registered,  // a message whose id is known only at run time (RegisterWindowMessage)
  Reflected,   // a parent's WM_NOTIFY / WM_COMMAND / WM_DRAWITEM about this control (code 0: any code)
};

struct MessageEntry {
  Match match;
  UINT message;
  UINT code;
  UINT firstId;
  UINT lastId;
  const UINT* registered;
  Handler handler;
};

struct MessageMap {
  const MessageMap* base;
  std::span<const MessageEntry> entries;
};

// Builders for the entries of a class's table, e.g. OnMessage(WM_TIMER, &MainDlg::OnTimer).
template <class T>
MessageEntry OnMessage(UINT message, void (T::*fn)(Message&)) {
  return {Match::Message, message, 0, 0, 0, nullptr, static_cast<Handler>(fn)};
}
template <class T>
MessageEntry OnCommand(UINT code, UINT id, void (T::*fn)(Message&)) {
  return {Match::Command, WM_COMMAND, code, id, id, nullptr, static_cast<Handler>(fn)};
}
template <class T>
MessageEntry OnCommandRange(UINT code, UINT firstId, UINT lastId, void (T::*fn)(Message&)) {
  return {Match::Command, WM_COMMAND, code, firstId, lastId, nullptr, static_cast<Handler>(fn)};
}
template <class T>
MessageEntry OnNotify(UINT code, UINT id, void (T::*fn)(Message&)) {
  return {Match::Notify, WM_NOTIFY, code, id, id, nullptr, static_cast<Handler>(fn)};
}
template <class T>
MessageEntry OnRegistered(const UINT* message, void (T::*fn)(Message&)) {
  return {Match::Registered, 0, 0, 0, 0, message, static_cast<Handler>(fn)};
}
template <class T>
MessageEntry OnReflected(UINT message, UINT code, void (T::*fn)(Message&)) {
  return {Match::Reflected, message, code, 0, 0, nullptr, static_cast<Handler>(fn)};
}

// Registers a window class whose windows are driven by a Wnd (see Wnd::Create). Registering twice is fine.
bool RegisterWindowClass(const wchar_t* name, UINT style, HCURSOR cursor, HBRUSH background);

// The module whose resources the framework loads (the executable unless set otherwise).
HINSTANCE ResourceModule();
void SetResourceModule(HINSTANCE module);

class Wnd {
 public:
  Wnd() = default;
  virtual ~Wnd();
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  HWND Handle() const { return hwnd_; }
  bool IsWindow() const { return hwnd_ != nullptr && ::IsWindow(hwnd_); }
  static Wnd* FromHandle(HWND hwnd);

  // Creates a window of a class registered with RegisterWindowClass; this object receives its messages.
  bool Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, const RECT& rect,
              HWND parent, UINT id);
  // Subclasses an existing window (a dialog's control) so that this object receives its messages first.
  bool Attach(HWND hwnd);
  void Detach();
  void Destroy();

  // Called by the message loop for messages aimed at this window or its children, before they are dispatched;
  // true consumes the message.
  virtual bool PreTranslateMessage(MSG& msg);

  HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
  std::wstring Text() const;
  void SetText(std::wstring_view text);
  void SetItemText(int id, std::wstring_view text);
  UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds) { return ::SetTimer(hwnd_, id, milliseconds, nullptr); }
  bool KillTimer(UINT_PTR id) { return ::KillTimer(hwnd_, id) != FALSE; }
  void Invalidate(bool erase = true) { ::InvalidateRect(hwnd_, nullptr, erase); }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(hwnd_, message, wParam, lParam);
  }
  bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageW(hwnd_, message, wParam, lParam) != FALSE;
  }

 protected:
  // The class's message table. Overrides chain to their base's table through MessageMap::base.
  virtual const MessageMap* Messages() const;
  // Runs the window's original processing for a message (not for dialogs: clear Message::handled instead).
  LRESULT CallDefault(const Message& message);
  // Called after the window's last message (WM_NCDESTROY); the handle is already cleared.
  virtual void OnFinalMessage() {}

  // Offers a message to the tables; true when a handler took it.
  bool Dispatch(Message& message);
  // Offers a parent's message about this control to this control's table.
  bool DispatchReflected(Message& message);
  // Common processing of every kind of window: closures run by Invoke, reflection to the child's wrapper,
  // then the message table.
  bool HandleMessage(Message& message);

  void BindHandle(HWND hwnd);
  void UnbindHandle();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                       DWORD_PTR data);
  friend bool RegisterWindowClass(const wchar_t*, UINT, HCURSOR, HBRUSH);

  enum class Kind : unsigned char { None, Window, Subclass, Dialog };
  HWND hwnd_ = nullptr;
  Kind kind_ = Kind::None;
  friend class Dialog;
};

// Walks PreTranslateMessage from the message's target window up through its parents (a popup's parent is its
// owner) and stops after `stop`; true when one of them consumed the message.
bool WalkPreTranslate(MSG& msg, HWND stop);

// The program's main window: the top of every PreTranslateMessage walk and the default owner of modal dialogs.
HWND MainWindow();
void SetMainWindow(HWND hwnd);

}  // namespace kestrune::ui
