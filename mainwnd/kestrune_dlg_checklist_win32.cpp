// What the main window does by time: OnTimer and its actions. The start-up checklist and the simulator watch are
// the portable models of mainwnd/model; the window gives them its timers, its status list and the subsystems
// behind their step interfaces, and only shows what they decide. Also here: the status rows, the help tour and
// the ICP port menu of status row 9.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "icp/icp_port_manager.h"
#include "mainwnd/firewall_rules.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "mainwnd/model/icp_port_menu.h"
#include "base/process_list_win32.h"
#include "mainwnd/model/simulator_watch.h"
#include "mainwnd/model/startup_checklist.h"
#include "resources/resource_ids.h"
#include "simsetup/window_placement_win32.h"
#include "ui/profile.h"
#include "ui/shell.h"
#include "ui/strings.h"
#include "ui/thread.h"

namespace kestrune {
namespace {

// The string table in the window's current language.
class WindowTexts final : public ITextSource {
 public:
  std::string Text(int id) const override { return ui::LoadTextUtf8(static_cast<UINT>(id)); }
  UiLanguage Language() const override {
    return ui::Language() == ui::kKorean ? UiLanguage::Korean : UiLanguage::English;
  }
};

// --- help tour ---------------------------------------------------------------------------------------------

constexpr UINT_PTR kTourToolId = 1024;
constexpr int kTourToolDelayMs = 100;
constexpr int kTourClickMs = 10;

// Where a tour step puts the pointer, in the step's window.
enum class TourPointer {
  ExportIcon,         // centre of the export-setting icon of the main window
  Centre,             // centre of the control
  TopLeft,            // the control's top-left corner + (10, 25)
  PastFirstColumn,    // the control's top-left corner + (width of its column 0 + 10, 25)
};

struct TourStep {
  int controlId;  // 0: the main window
  const wchar_t* tip;
  TourPointer pointer;
};

// Steps 1 to 7; step 0 clicks the caption's system-menu icon, step 8 removes the last tool.
constexpr TourStep kTourSteps[] = {
    {0, L"Export setting", TourPointer::ExportIcon},
    {IDC_CAPTURE_RATE, L"Capture frame setting", TourPointer::Centre},
    {IDC_CHECK_PUBLIC_IP, L"Check my public ip address", TourPointer::Centre},
    {IDC_ADAPTER_LIST, L"Network adapter info\n(double click : open control panel", TourPointer::TopLeft},
    {IDC_INSTALLED_LIST, L"DCS save path\n(double click : open explorer", TourPointer::TopLeft},
    {IDC_INSTALLED_LIST, L"DCS game install path\n(double click : open explorer", TourPointer::PastFirstColumn},
    {IDC_CLIENT_LIST, L"Mobile client ip address", TourPointer::TopLeft},
};
constexpr int kTourLastStep = static_cast<int>(std::size(kTourSteps));

void SendMouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ::SendInput(1, &input, sizeof input);
}

POINT RectCentre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

// The window's side of the checklist's and the watch's step interfaces, and the models themselves.
struct CKestruneDlg::TimerParts final : IWindowTimers,
                                         IFirewallStep,
                                         IAdapterList,
                                         IScriptInstaller,
                                         IJoystickStep,
                                         IIcpStep,
                                         ISimulatorWatchHost {
  // Steps 4 and 5: one server each.
  struct UdpStep final : IServerStep {
    explicit UdpStep(CKestruneDlg& w) : window(w) {}
    bool IsRunning() override { return window.core_->IsLinkRunning(); }
    bool StartOnFreePort() override { return window.core_->StartLink(); }
    uint16_t Port() override { return window.core_->UdpPort(); }
    CKestruneDlg& window;
  };
  struct TcpStep final : IServerStep {
    explicit TcpStep(CKestruneDlg& w) : window(w) {}
    bool IsRunning() override { return window.core_->IsClientServerRunning(); }
    bool StartOnFreePort() override { return window.core_->StartClientServer(); }
    uint16_t Port() override { return window.core_->TcpPort(); }
    CKestruneDlg& window;
  };

  explicit TimerParts(CKestruneDlg& w)
      : window(w),
        udp(w),
        tcp(w),
        watch(processes, *this, *this, *this, w.statusRows_, texts),
        checklist(ChecklistSteps{*this, *this, udp, tcp, watch, *this, *this, *this}, w.statusRows_, texts, *this,
                  delays) {}

  // IWindowTimers
  void SetTimer(int id, int milliseconds) override {
    window.SetTimer(static_cast<UINT_PTR>(id), static_cast<UINT>(milliseconds));
  }
  void KillTimer(int id) override { window.KillTimer(static_cast<UINT_PTR>(id)); }
  void Wait(int milliseconds) override { ui::SleepDispatching(static_cast<DWORD>(milliseconds)); }

  // IFirewallStep: runs once per run of the program (the checklist keeps its result).
  bool AddFirewallRules() override {
    bool added = false;
    if (auto policy = MakeWindowsFirewallPolicy()) {
      added = kestrune::AddFirewallRules(*policy, CurrentExecutablePath(), std::cout);
    }
    // Set whatever the result, so that the exit removes whatever part of the rules was added.
    window.firewallRulesAdded_.store(1);
    return added;
  }

  // IAdapterList
  std::vector<AdapterInfo> Records() override {
    std::vector<AdapterInfo> records;
    const UdpClientBroadcast* discovery = window.core_->Discovery();
    if (discovery == nullptr) return records;
    for (const AdapterRecord& adapter : discovery->GetAdapters()) {
      records.push_back({adapter.connectionName.empty() ? adapter.description : adapter.connectionName, {},
                         adapter.address.address, adapter.socket != kInvalidSocket});
    }
    return records;
  }
  int ShownRowCount() override { return window.adapterList_.ItemCount(); }
  void AppendShownRow(const std::string& name, const std::string& address) override {
    ui::ListView& list = window.adapterList_;
    const int row = list.InsertItem(list.ItemCount(), ui::Widen(name), 0);
    if (row >= 0) list.SetItemText(row, 1, ui::Widen(address));
  }
  void SetShownPorts(const std::string& port) override {
    ui::ListView& list = window.adapterList_;
    for (int row = 0; row < list.ItemCount(); ++row) list.SetItemText(row, 2, ui::Widen(port));
  }

  // IScriptInstaller: the number of installations whose script is in place after the pass.
  int InstallExportScripts() override {
    IInstallations& installations = *window.installations_;
    const int notReady = installations.InstallExportScripts(window.core_->UdpPort());
    return std::max(0, installations.GetInstallationCount(false) - notReady);
  }
  void RefreshInstalledGames() override { window.ShowInstalledGames(); }

  // IJoystickStep
  void SetNotifyWindow() override { window.joystick_.SetNotifyWindow(window.Handle()); }
  bool EnableJoystick() override {
    window.joystickReady_ = window.joystick_.UpdateReady() ? 1 : 0;
    return window.joystickReady_ != 0;
  }
  std::string ManufacturerString() override {
    const wchar_t* maker = window.joystick_.GetvJoyManufacturerString();
    return maker != nullptr ? ui::Narrow(maker) : std::string();
  }

  // IIcpStep
  std::optional<std::string> OpenPortName() override {
    IcpPortManager& ports = window.IcpPorts();
    if (!ports.IsPortHeld()) return std::nullopt;
    if (ports.Setting() != kSerialAuto) return ports.Setting();
    std::string displayName;
    return kestrune::FindArduinoDuePort(ports.Ports(), displayName).empty() ? ports.Setting() : displayName;
  }
  int EnumerateComPorts() override { return window.IcpPorts().RefreshPorts(); }
  std::string SerialSetting() override { return ui::Narrow(window.serialSetting_); }
  std::optional<std::string> FindArduinoDuePort() override {
    std::string displayName;
    if (kestrune::FindArduinoDuePort(window.IcpPorts().Ports(), displayName).empty()) return std::nullopt;
    return displayName;
  }
  bool OpenPort() override {
    window.Send(WM_ICP_PORT, 1);
    return window.IcpPorts().IsPortHeld();
  }

  // ISimulatorWatchHost
  void StopBmsReader() override { window.sideWorkers_->StopBmsReader(); }
  bool IsBmsReaderStopped() override { return window.sideWorkers_->IsBmsReaderStopped(); }
  void StartBmsReader() override { window.sideWorkers_->StartBmsReader(); }
  void UpdateLinkState(int windowSeconds) override {
    if (window.IsEnabled()) window.core_->Udp().UpdateLinkState(windowSeconds);
  }
  int GetLinkState() override { return static_cast<int>(window.core_->Udp().GetLinkState()); }
  bool AddInstallationOfProcess(uint32_t processId) override {
    return window.installations_->AddInstallationOfProcess(
        processId, [this](uint32_t id) { return processes.GetProcessImagePath(id); });
  }
  void ShowInstallationAddedNotice() override {
    ui::MessageBoxText(window.Handle(), ui::LoadText(StringId::InstallationAdded), ui::LoadText(StringId::Warning),
                       MB_OK | MB_ICONINFORMATION);
  }
  void RestartCapture() override { window.SetCaptureRate(window.GetCaptureRate()); }

  CKestruneDlg& window;
  WindowTexts texts;
  WtsProcessList processes;
  DefaultDelaySource delays;
  UdpStep udp;
  TcpStep tcp;
  SimulatorWatch watch;
  StartupChecklist checklist;
};

// --- status rows -------------------------------------------------------------------------------------------

void CKestruneDlg::TimerPartsDeleter::operator()(TimerParts* parts) const { delete parts; }

void CKestruneDlg::MakeTimerParts() {
  timerParts_.reset(new TimerParts(*this));
  statusRows_.SetListener([this](int row, const StatusRow& content) { ShowStatusRow(row, content); });
}

bool CKestruneDlg::SetStatusRow(int row, int image, const std::wstring& item, const std::wstring& status,
                                const std::wstring& description) {
  return statusRows_.SetStatusRow(row, image, ui::Narrow(item), ui::Narrow(status), ui::Narrow(description));
}

void CKestruneDlg::ShowStatusRow(int row, const StatusRow& content) {
  if (statusList_.Handle() == nullptr) return;
  while (statusList_.ItemCount() <= row) {
    if (statusList_.InsertItem(statusList_.ItemCount(), ui::Widen(kGapText)) < 0) return;
  }
  statusList_.SetItemText(row, 0, ui::Widen(content.item));
  statusList_.SetItemText(row, 1, ui::Widen(content.status));
  statusList_.SetItemText(row, 2, ui::Widen(content.description));
  if (content.image) statusList_.SetItemImage(row, *content.image);
}

void CKestruneDlg::ShowInstalledGames() {
  installedList_.DeleteAllItems();
  for (const InstalledGameEntry& game : installations_->InstalledGames()) {
    const int row = installedList_.InsertItem(installedList_.ItemCount(), ui::Widen(game.variantFolder), game.image);
    if (row < 0) continue;
    installedList_.SetItemText(row, 1, ui::Widen(game.installFolder));
    installedList_.SetItemIndent(row, game.indent);
    installedList_.SetItemData(row, static_cast<LPARAM>(game.itemData));
  }
}

// --- timers ------------------------------------------------------------------------------------------------

void CKestruneDlg::StartChecklist() { timerParts_->checklist.Start(); }

void CKestruneDlg::RunChecklistAgain() { timerParts_->checklist.Start(); }

void CKestruneDlg::OnTimer(ui::Message& m) {
  const UINT_PTR id = m.wParam;
  switch (ClassifyTimer(id)) {
    case TimerAction::ChecklistStep:
      timerParts_->checklist.OnTimer(static_cast<int>(id));
      break;
    case TimerAction::SimulatorWatch:
      timerParts_->watch.OnTimer();
      break;
    case TimerAction::Broadcast:
      BroadcastPresence();
      core_->RefreshClientList();
      ShowClientRows();
      break;
    case TimerAction::ActivityBlink:
      OnActivityBlinkTick();
      ShowClientRows();  // a client that sends lights its row at once
      break;
    case TimerAction::GameWindowWatch:
      KeepGameWindowPlaced();
      break;
    case TimerAction::IconAnimation:
      OnIconAnimationTick();
      break;
    case TimerAction::HelpTour:
      StepHelpTour();
      break;
    case TimerAction::ChangeHistory:
      KillTimer(TimerId::ChangeHistory);
      ShowChangeHistory();
      break;
    case TimerAction::Unknown:
      break;
  }
  m.handled = false;  // every timer event goes on to the default handling
}

void CKestruneDlg::BroadcastPresence() {
  // The core sends nothing at shutdown, and nothing before the simulator link is open.
  if (core_->BroadcastPresence()) BlinkOutgoing();
}

// Timer 1003: the simulator's window without a caption, on its installation's simulator area.
void CKestruneDlg::KeepGameWindowPlaced() {
  installations_->KeepGameWindowPlaced(ToWindowId(gameWindow_));
}

void CKestruneDlg::RemoveServerFirewallRules() {
  if (auto policy = MakeWindowsFirewallPolicy()) RemoveFirewallRules(*policy, std::cout);
}

// --- help tour (F1) ----------------------------------------------------------------------------------------

void CKestruneDlg::StepHelpTour() {
  KillTimer(TimerId::HelpTour);
  const int step = helpTourStep_++;
  const auto toolWindow = [this](int controlId) { return controlId == 0 ? Handle() : Item(controlId); };

  if (step == 0) {
    // The caption's system-menu icon on a standard frame: the click opens the system menu.
    RECT frame{};
    ::GetWindowRect(Handle(), &frame);
    ::SetCursorPos(frame.left + 20, frame.top + 20);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    ui::SleepDispatching(kTourClickMs);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    SetTimer(TimerId::HelpTour, TimerInterval::HelpTourStep);
    return;
  }

  // The tool of the step before goes (step 1 removes the main window's, which may not exist).
  const int previous = std::min(step - 1, kTourLastStep) - 1;
  const HWND previousWindow = previous < 0 ? Handle() : toolWindow(kTourSteps[previous].controlId);
  if (step > kTourLastStep) {
    tooltip_.DelTool(previousWindow, kTourToolId);
    return;  // the tour has ended
  }

  if (step == 1) {
    // Closes the system menu that step 0 opened.
    Post(WM_KEYDOWN, VK_ESCAPE, 1);
    Post(WM_KEYUP, VK_ESCAPE, 0xC0000001);
    ui::SleepDispatching(kTourClickMs);
  }

  const TourStep& tour = kTourSteps[step - 1];
  const HWND window = toolWindow(tour.controlId);
  tooltip_.SetDelayTime(TTDT_AUTOMATIC, kTourToolDelayMs);
  tooltip_.DelTool(previousWindow, kTourToolId);
  RECT toolRect{};
  if (tour.pointer == TourPointer::ExportIcon) {
    toolRect = exportIconRect_;
  } else {
    ::GetClientRect(window, &toolRect);
  }
  tooltip_.AddTool(window, kTourToolId, tour.tip, &toolRect);

  RECT screen{};
  ::GetWindowRect(window, &screen);
  POINT pointer{};
  switch (tour.pointer) {
    case TourPointer::ExportIcon:
      pointer = RectCentre(exportIconRect_);
      ::ClientToScreen(Handle(), &pointer);
      break;
    case TourPointer::Centre:
      pointer = RectCentre(screen);
      break;
    case TourPointer::TopLeft:
      pointer = POINT{screen.left + 10, screen.top + 25};
      break;
    case TourPointer::PastFirstColumn:
      pointer = POINT{screen.left + installedList_.ColumnWidth(0) + 10, screen.top + 25};
      break;
  }
  ::SetCursorPos(pointer.x, pointer.y);
  SetTimer(TimerId::HelpTour, TimerInterval::HelpTourStep);
}

// --- ICP port menu on status row 9 -------------------------------------------------------------------------

void CKestruneDlg::OnStatusListRightClick(ui::Message& m) {
  m.result = 0;
  const auto* click = m.Notify<NMITEMACTIVATE>();
  if (click == nullptr || !HasIcpMenu(click->iItem)) return;

  std::vector<std::string> portNames;
  for (const ComPortEntry& entry : IcpPorts().Ports()) portNames.push_back(entry.displayName);

  ui::PopupMenu menu;
  if (!menu.Create()) return;
  for (const IcpMenuItem& item : BuildIcpPortMenu(ui::Narrow(serialSetting_), portNames)) {
    if (item.kind == IcpMenuItem::Kind::Separator) {
      menu.AppendSeparator();
    } else {
      menu.Append(item.command, ui::Widen(item.text), item.checked ? MF_CHECKED : 0);
    }
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  const UINT command = menu.Track(Handle(), cursor);
  // The list is the one the menu showed: a command past its end changes nothing.
  const IcpMenuChoice choice = DecideIcpMenuCommand(command, portNames);
  if (choice.kind == IcpMenuChoice::Kind::None) return;

  // The posted close is handled before the open that follows, after this handler has returned.
  Post(WM_ICP_PORT, 0);
  ui::SleepDispatching(kIcpPortClosePauseMs);
  serialSetting_ = ui::Widen(choice.setting);
  ui::RegistryProfile().WriteString(L"Settings", L"Serial", serialSetting_);
  switch (choice.kind) {
    case IcpMenuChoice::Kind::Off:
      break;
    case IcpMenuChoice::Kind::Auto:
      // The checklist's ICP step looks for the board again and opens its port.
      SetTimer(TimerId::ChecklistLast, kIcpAutoRetryDelayMs);
      break;
    case IcpMenuChoice::Kind::Port:
      WriteIcpPortChosenRow(statusRows_, timerParts_->texts, choice.setting);
      Post(WM_ICP_PORT, 1);
      break;
    case IcpMenuChoice::Kind::None:
      break;
  }
}

}  // namespace kestrune
