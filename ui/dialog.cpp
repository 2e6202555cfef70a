#include "ui/dialog.h"

#include <climits>

#include "ui/shell.h"
#include "ui/strings.h"

namespace kestrune::ui {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::wstring ItemText(HWND dialog, int id) {
  const HWND item = ::GetDlgItem(dialog, id);
  const int length = ::GetWindowTextLengthW(item);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const UINT copied = ::GetDlgItemTextW(dialog, id, text.data(), length + 1);
  text.resize(copied);
  return text;
}

// Messages whose dialog-procedure result is the answer itself rather than DWLP_MSGRESULT.
bool ReturnsDirectly(UINT id) {
  return (id >= WM_CTLCOLORMSGBOX && id <= WM_CTLCOLORSTATIC) || id == WM_COMPAREITEM || id == WM_VKEYTOITEM ||
         id == WM_CHARTOITEM || id == WM_QUERYDRAGICON || id == WM_INITDIALOG;
}

}  // namespace

bool ParseWholeNumber(std::wstring_view text, int& value) {
  size_t i = 0;
  size_t end = text.size();
  while (i < end && IsBlank(text[i])) ++i;
  while (end > i && IsBlank(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i == end) return false;
  long long magnitude = 0;
  for (; i < end; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    magnitude = magnitude * 10 + (text[i] - L'0');
    if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
  }
  const long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
  value = static_cast<int>(signedValue);
  return true;
}

void DataExchange::Text(int id, std::wstring& value) {
  if (failed_) return;
  if (saving_) {
    value = ItemText(dialog_.Handle(), id);
  } else {
    ::SetDlgItemTextW(dialog_.Handle(), id, value.c_str());
  }
}

void DataExchange::Text(int id, std::string& utf8) {
  if (failed_) return;
  if (saving_) {
    utf8 = Narrow(ItemText(dialog_.Handle(), id));
  } else {
    ::SetDlgItemTextW(dialog_.Handle(), id, Widen(utf8).c_str());
  }
}

void DataExchange::Int(int id, int& value) {
  if (failed_) return;
  if (!saving_) {
    ::SetDlgItemTextW(dialog_.Handle(), id, std::to_wstring(value).c_str());
    return;
  }
  int parsed = 0;
  if (!ParseWholeNumber(ItemText(dialog_.Handle(), id), parsed)) {
    ShowMessage(dialog_.Handle(), L"Enter an integer.", MB_OK | MB_ICONEXCLAMATION);
    Fail(id);
    return;
  }
  value = parsed;
}

void DataExchange::ComboIndex(int id, int& index) {
  if (failed_) return;
  const HWND combo = ::GetDlgItem(dialog_.Handle(), id);
  if (saving_) {
    index = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void DataExchange::Control(int id, Wnd& control) {
  if (control.Handle() == nullptr) control.Attach(::GetDlgItem(dialog_.Handle(), id));
}

void DataExchange::Fail(int id) {
  failed_ = true;
  const HWND item = ::GetDlgItem(dialog_.Handle(), id);
  ::SetFocus(item);
  ::SendMessageW(item, EM_SETSEL, 0, -1);
}

Dialog::Dialog(UINT templateId) : templateId_(templateId) {}

Dialog::~Dialog() = default;

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

bool Dialog::UpdateData(bool save) {
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.Failed();
}

bool Dialog::PreTranslateMessage(MSG& msg) {
  if (hwnd_ == nullptr || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  if (msg.hwnd != hwnd_ && !::IsChild(hwnd_, msg.hwnd)) return false;
  return ::IsDialogMessageW(hwnd_, &msg) != FALSE;
}

void Dialog::EndDialog(INT_PTR result) {
  if (hwnd_ == nullptr) return;
  if (!modal_) {
    ::DestroyWindow(hwnd_);
    return;
  }
  result_ = result;
  ending_ = true;
  ::PostMessageW(hwnd_, WM_NULL, 0, 0);  // wakes the modal loop
}

bool Dialog::CreateModeless(HWND parent) {
  if (hwnd_ != nullptr) return false;
  modal_ = false;
  return ::CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), parent, &Dialog::DialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

INT_PTR Dialog::DoModal(HWND owner) {
  if (hwnd_ != nullptr) return -1;
  if (owner == nullptr) owner = MainWindow();
  if (owner != nullptr) owner = ::IsWindow(owner) ? ::GetAncestor(owner, GA_ROOT) : nullptr;
  modal_ = true;
  ending_ = false;
  result_ = -1;
  const HWND hwnd = ::CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), owner,
                                         &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  if (hwnd == nullptr) {
    modal_ = false;
    return -1;
  }
  const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner);
  if (disableOwner) ::EnableWindow(owner, FALSE);
  if (!ending_ && hwnd_ != nullptr) ::ShowWindow(hwnd, SW_SHOWNORMAL);
  const INT_PTR result = ending_ ? result_ : RunModalLoop();
  if (disableOwner) ::EnableWindow(owner, TRUE);
  if (::IsWindow(hwnd)) {
    if (owner != nullptr && ::GetActiveWindow() == hwnd) ::SetActiveWindow(owner);
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    ::DestroyWindow(hwnd);
  }
  modal_ = false;
  return result;
}

INT_PTR Dialog::RunModalLoop() {
  while (!ending_ && hwnd_ != nullptr) {
    MSG msg;
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) return -1;
    if (got == 0) {
      // WM_QUIT ends this dialog and, posted again, every loop around it.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return -1;
    }
    if (WalkPreTranslate(msg, MainWindow())) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return ending_ ? result_ : -1;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam) {
  Dialog* self = nullptr;
  if (id == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    self->BindHandle(hwnd);
    self->kind_ = Kind::Dialog;
    return self->OnInitDialog() ? TRUE : FALSE;
  }
  Wnd* bound = FromHandle(hwnd);
  if (bound == nullptr || bound->kind_ != Kind::Dialog) return FALSE;
  self = static_cast<Dialog*>(bound);

  Message m{hwnd, id, wParam, lParam};
  bool handled = self->HandleMessage(m);
  if (!handled && id == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
      (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    if (LOWORD(wParam) == IDOK) {
      self->OnOK();
    } else {
      self->OnCancel();
    }
    handled = true;
    m.result = 0;
  }
  if (id == WM_NCDESTROY) {
    self->UnbindHandle();
    self->OnFinalMessage();
  }
  if (!handled) return FALSE;
  if (ReturnsDirectly(id)) return static_cast<INT_PTR>(m.result);
  ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, m.result);
  return TRUE;
}

}  // namespace kestrune::ui
