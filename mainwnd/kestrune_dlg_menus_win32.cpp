// The main window's commands outside the start-up checklist: the system menu (language choice, restore of the
// original options.lua, update check, change history, the exit question and the hiding into the notification
// area), the language switch with the relabelling of captions and column titles, the notification-area icon and
// its menu, the answer to a second start of the program, and the "Plane type" status row.
//
// What each command does is decided by the menu model (mainwnd/model/system_menu.h); this file carries it out.
#include <windows.h>

#include <string>
#include <vector>

#include "app/app_info_win32.h"
#include "indication/display_identification.h"
#include "mainwnd/dpi_scale.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "mainwnd/model/status_rows.h"
#include "mainwnd/model/system_menu.h"
#include "resources/resource_ids.h"
#include "ui/profile.h"
#include "ui/shell.h"
#include "ui/strings.h"
#include "ui/thread.h"

namespace kestrune {

const UINT TaskbarCreatedMessage = ::RegisterWindowMessageW(L"TaskbarCreated");

namespace {

// The pause between showing the window minimised and hiding it, and between showing and restoring it.
constexpr DWORD kShowPauseMs = 150;
constexpr UINT kFlashCount = 3;

void ApplyMenuEdits(HMENU menu, const std::vector<SystemMenuEdit>& edits) {
  for (const SystemMenuEdit& edit : edits) {
    const std::wstring text = ui::Widen(edit.text);
    switch (edit.kind) {
      case SystemMenuEdit::Kind::SetText:
        ui::SetMenuItemText(menu, edit.position, text);
        break;
      case SystemMenuEdit::Kind::Replace:
        ui::ReplaceMenuItem(menu, edit.position, edit.command, text, edit.checked);
        break;
      case SystemMenuEdit::Kind::InsertCommand:
        ::InsertMenuW(menu, static_cast<UINT>(edit.position),
                      MF_BYPOSITION | MF_STRING | (edit.checked ? MF_CHECKED : MF_UNCHECKED), edit.command,
                      text.c_str());
        break;
      case SystemMenuEdit::Kind::InsertSeparator:
        ui::InsertMenuSeparator(menu, edit.position);
        break;
    }
  }
}

}  // namespace

bool SetUiLanguage(uint32_t localeId) {
  // The framework's string table follows the choice on every system (and under wine), whatever the system does
  // with the thread's own user-interface language; where the system refuses that, the thread's locale is set.
  return ui::SetLanguage(static_cast<LANGID>(localeId & 0xFFFF));
}

// --- system menu -------------------------------------------------------------------------------------------

void CKestruneDlg::SetUpSystemMenu() {
  const UiLanguage language = LanguageFromProfile(ui::RegistryProfile().GetInt(L"LANGUAGE", L"MENU", 0));
  if (const HMENU menu = ::GetSystemMenu(Handle(), FALSE)) {
    ::DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    ::DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    ::DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    ui::InsertMenuSeparator(menu, 2);
    ApplyMenuEdits(menu, InitialSystemMenuItems(language));
  }
  SelectLanguage(language, 1);
}

void CKestruneDlg::OnSysCommand(ui::Message& m) {
  const SysCommandDecision decision =
      DecideSysCommand(static_cast<uint32_t>(m.wParam), static_cast<int64_t>(m.lParam));
  bool runDefault = decision.defaultHandling == DefaultHandling::Run;
  switch (decision.action) {
    case SysCommandAction::ConfirmClose:
      // The default handling of Close ends the dialog as Cancel does; the icon goes first.
      runDefault = ConfirmExit();
      if (runDefault) UpdateTrayIcon(NIM_DELETE);
      break;
    case SysCommandAction::HideToTray:
      HideToTray();
      break;
    case SysCommandAction::SelectKorean:
      SelectKorean(0);
      break;
    case SysCommandAction::SelectEnglish:
      SelectEnglish(0);
      break;
    case SysCommandAction::RestoreOptions:
      RestoreOriginalOptions();
      break;
    case SysCommandAction::CheckForUpdates:
      CheckForUpdates();
      break;
    case SysCommandAction::ShowChangeHistory:
      ShowChangeHistory();
      break;
    case SysCommandAction::None:
      break;
  }
  m.result = 0;
  m.handled = !runDefault;
}

bool CKestruneDlg::ConfirmExit() {
  return ui::MessageBoxText(Handle(), ui::LoadText(StringId::ExitQuestion), ui::LoadText(StringId::Warning),
                            MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

void CKestruneDlg::RestoreOriginalOptions() { installations_->RestoreOriginalOptions(); }

// --- language ----------------------------------------------------------------------------------------------

void CKestruneDlg::SelectKorean(int initial) { SelectLanguage(UiLanguage::Korean, initial); }

void CKestruneDlg::SelectEnglish(int initial) { SelectLanguage(UiLanguage::English, initial); }

void CKestruneDlg::SelectLanguage(UiLanguage language, int initial) {
  if (const HMENU menu = ::GetSystemMenu(Handle(), FALSE)) ApplyMenuEdits(menu, LanguageMenuEdits(language));
  SetUiLanguage(LocaleOf(language));
  ui::RegistryProfile().WriteInt(L"LANGUAGE", L"MENU", ProfileValueOf(language));
  RelabelControls(initial);
}

ui::ListView* CKestruneDlg::ListOfControl(int controlId) {
  switch (controlId) {
    case IDC_STATUS_LIST: return &statusList_;
    case IDC_ADAPTER_LIST: return &adapterList_;
    case IDC_CLIENT_LIST: return &clientList_;
    case IDC_INSTALLED_LIST: return &installedList_;
    default: return nullptr;
  }
}

void CKestruneDlg::RelabelControls(int initial) {
  for (const RelabelEntry& entry : RelabelTable()) {
    if (entry.controlId == IDC_STATUS_LABEL) {
      // The label keeps the monitor-scale note that the initialisation gave it.
      SetItemText(entry.controlId,
                  ui::Widen(StatusLabelText(ui::LoadTextUtf8(entry.stringId), PrimaryScalePercent)));
      continue;
    }
    const std::wstring text = ui::LoadText(entry.stringId);
    if (entry.column < 0) {
      SetItemText(entry.controlId, text);
      continue;
    }
    // Only columns that exist get a title: the initialisation relabels before it creates the columns.
    ui::ListView* list = ListOfControl(entry.controlId);
    if (list != nullptr && list->Handle() != nullptr) list->SetColumnTitle(entry.column, text);
  }
  if (PlaneTypeRowExists(statusList_.ItemCount())) Post(WM_PLANE_STATUS, IsKnownPlane(core_->Plane().Get()) ? 1 : 0);
  if (initial == 1) return;
  // The checklist writes its rows again in the new language.
  RunChecklistAgain();
  Invalidate();
}

void CKestruneDlg::OnPlaneStatus(ui::Message& m) {
  // Image, status and name all come from the plane that is current now: the plane may have changed again since
  // the message was posted, and the row must not pair "Success" with "Unknown".
  const int64_t plane = core_->Plane().Get();
  const bool known = IsKnownPlane(plane);
  SetStatusRow(StatusRowId::PlaneType, known ? StatusImage::GreenTick : StatusImage::GreyTick,
               ui::LoadText(StringId::PlaneType), ui::LoadText(known ? StringId::Success : StringId::NotAvailable),
               ui::Widen(PlaneTypeName(plane)));
  m.result = 0;
}

// --- window visibility -------------------------------------------------------------------------------------

void CKestruneDlg::HideToTray() {
  // The window then lives only in the notification area.
  ::ShowWindow(Handle(), SW_SHOWMINIMIZED);
  ui::SleepDispatching(kShowPauseMs);
  ::ShowWindow(Handle(), SW_HIDE);
}

void CKestruneDlg::RestoreWindow() {
  ::ShowWindow(Handle(), SW_SHOW);
  ui::SleepDispatching(kShowPauseMs);
  ::ShowWindow(Handle(), SW_RESTORE);
  ::SetForegroundWindow(Handle());
  RECT rect{};
  if (::GetWindowRect(Handle(), &rect)) {
    ::SetWindowPos(Handle(), HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_FRAMECHANGED | SWP_NOREDRAW);
  }
}

void CKestruneDlg::OnShowInstance(ui::Message& m) {
  // A second start of the program asks this window to come to the front.
  RestoreWindow();
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = Handle();
  flash.dwFlags = FLASHW_ALL;
  flash.uCount = kFlashCount;
  flash.dwTimeout = 0;  // the system's cursor blink rate
  ::FlashWindowEx(&flash);
  m.result = 0;
}

// --- notification-area icon --------------------------------------------------------------------------------

void CKestruneDlg::UpdateTrayIcon(DWORD request) {
  if (request == NIM_DELETE && !trayIconAdded_) return;
  if (request == NIM_ADD) {
    // The server runs elevated: without this the shell's "TaskbarCreated" broadcast from the user's
    // (unelevated) shell never arrives, and the icon would not come back after the shell restarts.
    ::ChangeWindowMessageFilterEx(Handle(), TaskbarCreatedMessage, MSGFLT_ALLOW, nullptr);
  }
  ui::TrayIcon icon;
  icon.owner = Handle();
  icon.id = kTrayIconId;
  icon.icon = appIcon_;
  icon.tip = FormatTitle();
  icon.callbackMessage = WM_TRAY_NOTIFY;
  const bool done = ui::UpdateTrayIcon(request, icon);
  // An icon that is in place stays to be deleted even when adding it again fails.
  if (request == NIM_ADD) trayIconAdded_ = trayIconAdded_ || done;
  if (request == NIM_DELETE) trayIconAdded_ = false;
}

void CKestruneDlg::OnTaskbarCreated(ui::Message& m) {
  // The shell has started again and knows no icon of ours any more.
  UpdateTrayIcon(NIM_ADD);
  m.result = 0;
}

void CKestruneDlg::OnTrayNotify(ui::Message& m) {
  switch (DecideTrayNotify(LOWORD(m.lParam))) {
    case TrayAction::RestoreWindow:
      RestoreWindow();
      break;
    case TrayAction::ShowMenu:
      ShowTrayMenu();
      break;
    case TrayAction::Exit:
    case TrayAction::None:
      break;
  }
  m.result = 0;
}

void CKestruneDlg::ShowTrayMenu() {
  ui::PopupMenu menu;
  if (!menu.Load(kTrayMenuId)) return;  // no menu or no popup: the click does nothing
  ui::SetMenuItemText(menu.Popup(), kTrayMenuOpenPosition, ui::LoadText(StringId::TrayOpen));
  ui::SetMenuItemText(menu.Popup(), kTrayMenuExitPosition, ui::LoadText(StringId::TrayExit));
  POINT cursor{};
  ::GetCursorPos(&cursor);
  // A menu of the notification area closes on a click elsewhere only when its owner is the foreground window.
  ::SetForegroundWindow(Handle());
  const UINT command = menu.Track(Handle(), cursor, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
  // A message after the menu makes the shell let the next menu of the icon open at the first click.
  Post(WM_NULL);
  switch (DecideTrayMenuCommand(command)) {
    case TrayAction::RestoreWindow:
      RestoreWindow();
      break;
    case TrayAction::Exit:
      ExitFromTray();
      break;
    case TrayAction::ShowMenu:
    case TrayAction::None:
      break;
  }
}

void CKestruneDlg::ExitFromTray() {
  // The notification area's Exit ends the program without asking.
  ::ShowWindow(Handle(), SW_SHOWMINIMIZED);
  ::ShowWindow(Handle(), SW_HIDE);
  UpdateTrayIcon(NIM_DELETE);
  EndDialog(IDOK);
}

}  // namespace kestrune
