#include "mainwnd/kestrune_dlg_win32.h"

#include <commctrl.h>

#include "app/app_info_win32.h"
#include "indication/display_lock.h"
#include "layout/setup_dialogs_win32.h"
#include "mainwnd/dpi_scale.h"
#include "resources/resource_ids.h"
#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/profile.h"
#include "ui/shell.h"
#include "ui/strings.h"
#include "ui/thread.h"

namespace kestrune {
namespace {

// String ids of this window.
constexpr UINT kStatusLabel = 134;
constexpr UINT kColumnName = 137;
constexpr UINT kColumnItem = 138;
constexpr UINT kColumnStatus = 139;
constexpr UINT kColumnDescription = 140;
constexpr UINT kColumnAddress = 141;
constexpr UINT kColumnPort = 142;
constexpr UINT kColumnType = 143;
constexpr UINT kColumnSavedGames = 144;
constexpr UINT kColumnInstalledPath = 145;
constexpr UINT kWarningCaption = 186;
constexpr UINT kNoInstallationText = 206;

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Where the discovery packets go. With KESTRUNE_DISCOVERY=loopback in the environment (the GUI tests, the demo
// and the screenshots) they go to 127.0.0.1 instead of the limited broadcast address, so none leaves this machine.
uint32_t DiscoveryDestination() {
  wchar_t mode[16] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"KESTRUNE_DISCOVERY", mode, 16);
  const bool loopback = length > 0 && length < 16 && std::wstring(mode) == L"loopback";
  return loopback ? kLoopbackAddress : kLimitedBroadcastAddress;
}

RECT ChildRectInParent(HWND parent, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

HWND FindGameWindow() { return ::FindWindowW(nullptr, L"Digital Combat Simulator"); }

CKestruneDlg::CKestruneDlg(bool startedWithSkip, MainWindowParts parts)
    : ui::Dialog(IDD_MAIN),
      startedWithSkip_(startedWithSkip),
      installations_(parts.installations ? std::move(parts.installations) : MakeSimulatorInstallations()),
      sideWorkers_(std::move(parts.sideWorkers)) {
  // The joystick member has written and loaded the vJoy libraries by now. Every wait of the core's shutdown
  // keeps this thread's sent messages handled, since workers update this window's controls directly.
  fanOutEffects_ = MakeWindowFanOutEffects(*this);
  ServerCoreOptions core;
  core.discoveryAdapters = MakeSystemAdapterSource();
  core.discoveryDestination = DiscoveryDestination();
  core.discoveryBasePort = kDiscoveryBase;
  core.runTimers = false;  // the window's timers run the periodic work
  core.effects = fanOutEffects_.get();
  core.joystick = &joystick_;
  core.onClientData = [this] { BlinkIncoming(); };
  core.waitPump = [](int maxWaitMs) { ui::SleepDispatching(static_cast<DWORD>(maxWaitMs)); };
  core_ = std::make_unique<ServerCore>(std::move(core));
  MakeDebugView();
  if (!sideWorkers_) sideWorkers_ = MakeWindowSideWorkers(*this);
  MakeTimerParts();
  appIcon_ = static_cast<HICON>(::LoadImageW(ui::ResourceModule(), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 0, 0,
                                             LR_DEFAULTSIZE | LR_SHARED));
  handCursor_ = ui::SystemCursor(IDC_HAND);
  cellCursor_ = ui::LoadCursorResource(IDC_CELL_CURSOR);
  capturesPerSecond_ = ui::RegistryProfile().GetInt(L"Settings", L"SCPS", 2);
  MakeCaptureParts();
}

CKestruneDlg::~CKestruneDlg() {
  // The window is gone and every worker has been joined by OnDestroy; a window that was never shown has started
  // none. Stopping here again covers a window whose creation failed half way (a second stop does nothing).
  core_->Stop();
  for (HBITMAP bitmap : menuBitmaps_) ::DeleteObject(bitmap);
}

// --- message map -------------------------------------------------------------------------------------------

const ui::MessageMap* CKestruneDlg::Messages() const {
  static const ui::MessageEntry entries[] = {
      ui::OnRegistered(&TaskbarCreatedMessage, &CKestruneDlg::OnTaskbarCreated),
      ui::OnMessage(WM_TRAY_NOTIFY, &CKestruneDlg::OnTrayNotify),
      ui::OnMessage(WM_SHOW_INSTANCE, &CKestruneDlg::OnShowInstance),
      ui::OnMessage(WM_SYSCOMMAND, &CKestruneDlg::OnSysCommand),
      ui::OnMessage(WM_PLANE_STATUS, &CKestruneDlg::OnPlaneStatus),
      ui::OnMessage(WM_TIMER, &CKestruneDlg::OnTimer),
      ui::OnMessage(WM_ICP_PORT, &CKestruneDlg::OnIcpPortMessage),
      ui::OnMessage(WM_ICP_STATUS, &CKestruneDlg::OnIcpStatus),
      ui::OnMessage(WM_DEVICECHANGE, &CKestruneDlg::OnDeviceChange),
      ui::OnNotify(NM_RCLICK, IDC_STATUS_LIST, &CKestruneDlg::OnStatusListRightClick),
      ui::OnNotify(UDN_DELTAPOS, IDC_CAPTURE_RATE, &CKestruneDlg::OnDeltaposCaptureRate),
      ui::OnMessage(WM_DESTROY, &CKestruneDlg::OnDestroy),
      ui::OnMessage(WM_QUERYENDSESSION, &CKestruneDlg::OnQueryEndSession),
      ui::OnMessage(WM_ENDSESSION, &CKestruneDlg::OnEndSession),
      // painting and mouse (kestrune_dlg_paint_win32.cpp)
      ui::OnMessage(WM_ERASEBKGND, &CKestruneDlg::OnEraseBkgndNoErase),
      ui::OnMessage(WM_SETCURSOR, &CKestruneDlg::OnSetCursor),
      ui::OnMessage(WM_LBUTTONDOWN, &CKestruneDlg::OnLButtonDown),
      ui::OnNotify(NM_DBLCLK, IDC_INSTALLED_LIST, &CKestruneDlg::OnNMDblclkInstalledGames),
      ui::OnNotify(NM_DBLCLK, IDC_ADAPTER_LIST, &CKestruneDlg::OnNMDblclkAdapters),
      ui::OnMessage(WM_PAINT, &CKestruneDlg::OnPaint),
      ui::OnCommand(BN_CLICKED, IDC_CHECK_PUBLIC_IP, &CKestruneDlg::OnBnClickedCheckPublicIp),
      ui::OnCommand(BN_CLICKED, IDC_ADD_PATH, &CKestruneDlg::OnBnClickedAddPath),
  };
  static const ui::MessageMap map{ui::Dialog::Messages(), entries};
  return &map;
}

void CKestruneDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Control(IDC_STATUS_LIST, statusList_);
  dx.Control(IDC_ADAPTER_LIST, adapterList_);
  dx.Control(IDC_CLIENT_LIST, clientList_);
  dx.Control(IDC_INSTALLED_LIST, installedList_);
  logoHolder_ = Item(IDC_LOGO_HOLDER);
}

// --- initialisation ----------------------------------------------------------------------------------------

bool CKestruneDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  ui::SetMainWindow(Handle());

  PrimaryScalePercent = ui::GetPrimaryMonitorScalePercent();
  InitDisplayLock();

  SetUpSystemMenu();

  const ui::RegistryProfile profile;
  serialSetting_ = profile.GetString(L"Settings", L"Serial", L"Off");

  tooltip_.Create(Handle(), TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
  tooltip_.SetMaxTipWidth(300);
  tooltip_.SetDelayTime(TTDT_AUTOPOP, 3000);

  // The simulator may already be running with a monitor setup written by an earlier run; its window then keeps
  // its place, and the user is told that changed settings wait for the simulator's restart.
  ui::SleepDispatching(500);
  gameWindow_ = FindGameWindow();
  if (gameWindow_ != nullptr) ShowRestartNotice();

  CreateDebugView();

  Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon_));
  Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appIcon_));

  SetItemText(IDC_STATUS_LABEL, ui::Widen(StatusLabelText(ui::LoadTextUtf8(kStatusLabel), PrimaryScalePercent)));
  SetText(FormatTitle());

  SetUpLists();

  wchar_t handleText[32];
  ::swprintf(handleText, 32, L"%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(Handle())));
  profile.WriteString(L"MainWindow", L"HWND", handleText);

  core_->InitDiscovery();
  UpdateTrayIcon(NIM_ADD);

  if (installations_->GetInstallationCount(true) == 0) {
    ui::MessageBoxText(Handle(), ui::LoadText(kNoInstallationText), ui::LoadText(kWarningCaption),
                       MB_OK | MB_ICONERROR);
  }

  StartChecklist();
  if (startedWithSkip_) SetTimer(TimerId::ChangeHistory, TimerInterval::ChangeHistory);

  PlaceHeader();

  if (installations_->GetInstallationCount(false) > 0) {
    SetCaptureRate(capturesPerSecond_);  // starts the capture clock
    SetTimer(TimerId::GameWindowWatch, TimerInterval::GameWindowWatch);
    SetTimer(TimerId::IconAnimation, TimerInterval::IconAnimation);
  }

  LoadLinkIcons();
  LoadMenuBitmaps();
  return true;
}

void CKestruneDlg::SetUpLists() {
  // The status images serve three lists and the window owns them: the lists must not destroy them.
  for (ui::ListView* list : {&statusList_, &adapterList_, &clientList_, static_cast<ui::ListView*>(&installedList_)}) {
    const LONG_PTR style = ::GetWindowLongPtrW(list->Handle(), GWL_STYLE);
    ::SetWindowLongPtrW(list->Handle(), GWL_STYLE, style | LVS_SHAREIMAGELISTS);
    list->SetExtendedStyle(ui::kReportListStyles);
  }
  statusImages_.LoadBitmap(IDB_STATUS_IMAGES, 16, ILC_COLOR24, 10, 10, kMagenta);
  adapterImages_.LoadBitmap(IDB_ADAPTER_IMAGES, 16, ILC_COLOR24, 11, 11, kMagenta);

  statusList_.InsertColumn(0, ui::LoadText(kColumnItem), ScaleByDpi(100));
  statusList_.InsertColumn(1, ui::LoadText(kColumnStatus), ScaleByDpi(60));
  statusList_.InsertColumn(2, ui::LoadText(kColumnDescription), 500);
  statusList_.SetImageList(statusImages_.Handle(), LVSIL_SMALL);

  adapterList_.InsertColumn(0, ui::LoadText(kColumnName), ScaleByDpi(100));
  adapterList_.InsertColumn(1, ui::LoadText(kColumnAddress), ScaleByDpi(90));
  adapterList_.InsertColumn(2, ui::LoadText(kColumnPort), 60);
  adapterList_.SetImageList(adapterImages_.Handle(), LVSIL_SMALL);

  clientList_.InsertColumn(0, ui::LoadText(kColumnType), 70);
  clientList_.InsertColumn(1, ui::LoadText(kColumnAddress), ScaleByDpi(90));
  clientList_.InsertColumn(2, ui::LoadText(kColumnPort), 60);
  clientList_.SetImageList(statusImages_.Handle(), LVSIL_SMALL);

  installedList_.InsertColumn(0, ui::LoadText(kColumnSavedGames), 100);
  installedList_.InsertColumn(1, ui::LoadText(kColumnInstalledPath), 500);
  installedList_.SetImageList(statusImages_.Handle(), LVSIL_SMALL);
}

void CKestruneDlg::PlaceHeader() {
  const RECT rate = ChildRectInParent(Handle(), Item(IDC_CAPTURE_RATE));
  const RECT line = ChildRectInParent(Handle(), Item(IDC_HEADER_LINE));
  LayOutHeader(rate, line);  // the header, logo and export-setting icon rectangles
  if (logoHolder_ != nullptr) {
    ::MoveWindow(logoHolder_, headerRect_.left, headerRect_.top, headerRect_.right - headerRect_.left,
                 headerRect_.bottom - headerRect_.top, TRUE);
    logoBitmap_ = reinterpret_cast<HBITMAP>(::SendMessageW(logoHolder_, STM_GETIMAGE, IMAGE_BITMAP, 0));
  }
}

void CKestruneDlg::LoadLinkIcons() {
  linkIconImages_.LoadBitmap(IDB_LINK_ICONS, 64, ILC_COLOR32, 10, 10, kMagenta);
  const int count = linkIconImages_.Count();
  for (int i = 0; i < count && i < static_cast<int>(linkIcons_.size()); ++i) linkIcons_[i] = linkIconImages_.Icon(i);
}

void CKestruneDlg::LoadMenuBitmaps() {
  ui::ImageList pictures;
  if (!pictures.LoadBitmap(IDB_MENU_PICTURES, 16, ILC_COLOR24, 10, 10, kMagenta)) return;
  for (int i = 0; i < pictures.Count(); ++i) {
    const HICON icon = pictures.Icon(i);
    if (icon == nullptr) continue;
    if (const HBITMAP bitmap = ui::IconToMenuBitmap(icon)) menuBitmaps_.push_back(bitmap);
    ::DestroyIcon(icon);
  }
}

// --- keyboard, session and instance messages ---------------------------------------------------------------

bool CKestruneDlg::PreTranslateMessage(MSG& msg) {
  if (tooltip_.Handle() != nullptr) tooltip_.RelayEvent(msg);
  // Ctrl+Shift+D, also while the debug dialog has the focus: its walk passes the key on up to this window. Only
  // the first key-down of a press toggles the dialog; held down, the keys repeat, and each repeat would flip it.
  if (debugview::IsShowHideKeyMessage(msg)) {
    if (!debugview::IsKeyRepeat(msg)) ToggleDebugView();
    return true;
  }
  if (msg.message == WM_KEYDOWN) {
    switch (msg.wParam) {
      case VK_RETURN:
        return true;  // the main window never closes on Enter
      case VK_ESCAPE: {
        KillTimer(TimerId::HelpTour);
        if (!ConfirmExit()) return true;
        UpdateTrayIcon(NIM_DELETE);
        ::PostQuitMessage(0);
        return ui::Dialog::PreTranslateMessage(msg);
      }
      case VK_F1:
        helpTourStep_ = 0;
        SetTimer(TimerId::HelpTour, 100);
        return true;
      default:
        break;
    }
  }
  return ui::Dialog::PreTranslateMessage(msg);
}

void CKestruneDlg::OnQueryEndSession(ui::Message& m) {
  // Another program may still cancel the end of the session; the installations are restored only once it is
  // certain (WM_ENDSESSION), so a cancelled log-off leaves the running server with its loading line in place.
  m.result = TRUE;
}

void CKestruneDlg::OnEndSession(ui::Message& m) {
  if (m.wParam != FALSE) installations_->RestoreInstallations();
  m.result = 0;
}

// --- shutdown ----------------------------------------------------------------------------------------------

void CKestruneDlg::OnDestroy(ui::Message& m) {
  Shutdown();
  m.handled = false;  // the dialog's own processing follows
}

void CKestruneDlg::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;

  // From here on the network handlers (but OnPlaneChanged), the broadcast, the client-list refresh and the
  // capture tick do nothing.
  core_->DisableHandlers();

  StopCaptureClock();  // returns once a running tick has finished
  sideWorkers_->StopCaptureClock();
  sideWorkers_->StopBmsReader();
  sideWorkers_->CloseIcpPort();

  // The core's one shutdown order: link closed, closing packets while the client sockets are still open, client
  // server stopped with every record gone, broadcaster closed. Its waits keep handling sent messages.
  core_->Stop();

  if (firewallRulesAdded_.load() == 1) RemoveServerFirewallRules();

  ui::SleepDispatching(200);

  installations_->RestoreInstallations();
  installations_->RestoreGameCaption();
  DeleteDisplayLock();

  for (HICON& icon : linkIcons_) {
    if (icon != nullptr) ::DestroyIcon(icon);
    icon = nullptr;
  }
  UpdateTrayIcon(NIM_DELETE);
  if (ui::MainWindow() == Handle()) ui::SetMainWindow(nullptr);
}

}  // namespace kestrune
