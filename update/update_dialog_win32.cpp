#include "update/update_dialog_win32.h"

#include <commctrl.h>

#include "base/text_convert.h"
#include "resources/resource_ids.h"
#include "ui/profile.h"
#include "ui/strings.h"
#include "update/authenticode_win32.h"
#include "update/change_history.h"
#include "update/update_source_win32.h"

namespace kestrune {

UpdateInfo LatestUpdateInfo;

namespace {

// How often the dots have run in this process: four passes the first time the dialog opens, one later.
int DotPasses = 0;

constexpr int kStatusTextLimit = 1023;
constexpr UINT kOkText = 192;
constexpr UINT kNotifyCaption = 209;
constexpr int kExpandedMargin = 18;  // pixels below the Ok button

int ButtonId(UpdateButton button) {
  switch (button) {
    case UpdateButton::Update: return IDC_UPDATE_BUTTON;
    case UpdateButton::Later: return IDC_LATER;
    case UpdateButton::Ok: return IDC_UPDATE_OK;
  }
  return 0;
}

}  // namespace

CDialogUpdate::CDialogUpdate(uint32_t runningVersion, IAutoUpdateSetting& autoUpdate)
    : ui::Dialog(IDD_UPDATE),
      source_(std::make_unique<WinInetUpdateSource>(UpdateInfoUrl(ConfiguredUpdateServer()))),
      verifier_(std::make_unique<AuthenticodeVerifier>()),
      flow_(UpdateFlowServices{*this, *this, *source_, *verifier_, autoUpdate, runningVersion, DotPasses,
                               LatestUpdateInfo}) {}

CDialogUpdate::~CDialogUpdate() = default;

std::wstring CDialogUpdate::HandOverDownload() { return Widen(flow_.HandOverDownload()); }

const ui::MessageMap* CDialogUpdate::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnMessage(WM_TIMER, &CDialogUpdate::OnTimer),
      ui::OnCommand(BN_CLICKED, IDC_UPDATE_BUTTON, &CDialogUpdate::OnUpdateButton),
      ui::OnCommand(BN_CLICKED, IDC_LATER, &CDialogUpdate::OnLaterButton),
      ui::OnCommand(BN_CLICKED, IDC_UPDATE_OK, &CDialogUpdate::OnOkButton),
      ui::OnCommand(BN_CLICKED, IDC_AUTO_UPDATE, &CDialogUpdate::OnAutoUpdateBox),
  };
  static const ui::MessageMap map{ui::Dialog::Messages(), entries};
  return &map;
}

bool CDialogUpdate::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // No close box: the dialog ends only through its own buttons and steps.
  if (HMENU menu = ::GetSystemMenu(Handle(), FALSE)) ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  ::SendMessageW(Item(IDC_UPDATE_PROGRESS), PBM_SETRANGE32, 0, 100);
  flow_.Start();
  return true;
}

bool CDialogUpdate::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && UpdateFlow::SwallowsKey(static_cast<unsigned>(msg.wParam))) return true;
  return ui::Dialog::PreTranslateMessage(msg);
}

void CDialogUpdate::OnTimer(ui::Message& m) {
  flow_.OnTimer(static_cast<int>(m.wParam));
  m.handled = false;
}

void CDialogUpdate::OnUpdateButton(ui::Message&) { flow_.OnUpdate(); }
void CDialogUpdate::OnLaterButton(ui::Message&) { flow_.OnLater(); }
void CDialogUpdate::OnOkButton(ui::Message&) { flow_.OnOk(); }
void CDialogUpdate::OnAutoUpdateBox(ui::Message&) {
  flow_.OnAutoUpdate(::IsDlgButtonChecked(Handle(), IDC_AUTO_UPDATE) == BST_CHECKED);
}

void CDialogUpdate::SetStatusText(const std::string& text) {
  std::wstring wide = Widen(text);
  if (wide.size() > kStatusTextLimit) wide.resize(kStatusTextLimit);
  SetItemText(IDC_UPDATE_STATUS, wide);
}

void CDialogUpdate::ShowButton(UpdateButton button, bool show) {
  ::ShowWindow(Item(ButtonId(button)), show ? SW_SHOW : SW_HIDE);
}

void CDialogUpdate::EnableButton(UpdateButton button, bool enable) {
  const HWND item = Item(ButtonId(button));
  // A disabled window loses the keyboard focus, and a dialog without one takes no Tab: the check box, which can
  // always be seen, takes it over.
  if (!enable && ::GetFocus() == item) {
    ::SendMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_AUTO_UPDATE)), TRUE);
  }
  ::EnableWindow(item, enable ? TRUE : FALSE);
}

void CDialogUpdate::SetAutoUpdateChecked(bool checked) {
  ::CheckDlgButton(Handle(), IDC_AUTO_UPDATE, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogUpdate::EnableAutoUpdate() { ::EnableWindow(Item(IDC_AUTO_UPDATE), TRUE); }

void CDialogUpdate::MeasureSizes() {
  RECT window{}, ok{};
  ::GetWindowRect(Handle(), &window);
  ::GetWindowRect(Item(IDC_UPDATE_OK), &ok);
  collapsedHeight_ = window.bottom - window.top;
  expandedHeight_ = ok.bottom + kExpandedMargin - window.top;
}

void CDialogUpdate::SetExpanded(bool expanded) {
  const int height = expanded ? expandedHeight_ : collapsedHeight_;
  if (height <= 0) return;
  RECT window{};
  ::GetWindowRect(Handle(), &window);
  ::SetWindowPos(Handle(), HWND_TOP, window.left, window.top, window.right - window.left, height,
                 SWP_FRAMECHANGED | SWP_NOREDRAW);
}

void CDialogUpdate::StartMarquee() {
  const HWND bar = Item(IDC_UPDATE_PROGRESS);
  ::SetWindowLongPtrW(bar, GWL_STYLE, ::GetWindowLongPtrW(bar, GWL_STYLE) | PBS_MARQUEE);
  ::SendMessageW(bar, PBM_SETMARQUEE, TRUE, 50);
}

void CDialogUpdate::StopMarquee() {
  const HWND bar = Item(IDC_UPDATE_PROGRESS);
  ::SendMessageW(bar, PBM_SETMARQUEE, FALSE, 0);
  ::SetWindowLongPtrW(bar, GWL_STYLE, ::GetWindowLongPtrW(bar, GWL_STYLE) & ~static_cast<LONG_PTR>(PBS_MARQUEE));
}

void CDialogUpdate::SetProgress(int percent) {
  const HWND bar = Item(IDC_UPDATE_PROGRESS);
  ::SendMessageW(bar, PBM_SETPOS, percent, 0);
  ::UpdateWindow(bar);  // the download blocks the message loop: paint the bar now
}

void CDialogUpdate::Redraw() {
  ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CDialogUpdate::EndDialog(int result) { ui::Dialog::EndDialog(result); }

void CDialogUpdate::Arm(int timerId, int milliseconds) {
  SetTimer(static_cast<UINT_PTR>(timerId), static_cast<UINT>(milliseconds));
}

void CDialogUpdate::Kill(int timerId) { KillTimer(static_cast<UINT_PTR>(timerId)); }

CDialogNotify::CDialogNotify() : ui::Dialog(IDD_NOTIFY) {}

bool CDialogNotify::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetItemText(IDOK, ui::LoadText(kOkText));
  SetText(ui::LoadText(kNotifyCaption));
  const bool korean = ui::RegistryProfile().GetInt(L"LANGUAGE", L"MENU", 0) != 0;
  const HWND edit = Item(IDC_NOTIFY_TEXT);
  ::SetWindowTextW(edit, Widen(ChangeHistoryText(korean)).c_str());
  ::PostMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  ::SetFocus(Item(IDOK));
  return false;
}

std::optional<std::wstring> RunUpdateDialog(uint32_t runningVersion, IAutoUpdateSetting& autoUpdate) {
  CDialogUpdate dialog(runningVersion, autoUpdate);
  // Any other end leaves a download with the dialog, whose end deletes it.
  if (dialog.DoModal(nullptr) != IDOK) return std::nullopt;
  std::wstring file = dialog.HandOverDownload();
  if (file.empty()) return std::nullopt;
  return file;
}

void ShowChangeHistory() {
  CDialogNotify notice;
  notice.DoModal(nullptr);
}

}  // namespace kestrune
