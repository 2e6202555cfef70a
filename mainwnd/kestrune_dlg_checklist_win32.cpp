// The start-up checklist as far as the window runs it today: a chain of one-shot timers, one status row per
// step. Steps whose subsystem is not part of the program yet (the discovery row, the ICP panel) only pass the
// chain on; the simulator watch so far only evaluates the simulator link once a second.
#include <iostream>
#include <random>

#include "mainwnd/firewall_rules.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "ui/strings.h"
#include "ui/thread.h"

namespace kestrune {
namespace {

constexpr UINT kSuccess = 147;
constexpr UINT kNotAvailable = 148;
constexpr UINT kStandBy = 149;
constexpr UINT kFirewallItem = 150;
constexpr UINT kFirewallText = 151;
constexpr UINT kAdapterItem = 152;
constexpr UINT kNoAdapterText = 153;
constexpr UINT kUdpItem = 154;
constexpr UINT kUdpFailedText = 155;
constexpr UINT kTcpItem = 156;
constexpr UINT kTcpFailedText = 157;
constexpr UINT kAdaptersFoundText = 164;
constexpr UINT kUdpOpenText = 165;
constexpr UINT kTcpOpenText = 166;
constexpr UINT kExportScriptText = 170;
constexpr UINT kJoystickReadyText = 230;

constexpr int kImageFailed = 0;
constexpr int kImageSuccess = 1;

enum StatusRow { kRowFirewall = 0, kRowAdapters = 1, kRowUdp = 2, kRowTcp = 3, kRowExportScript = 6, kRowJoystick = 8 };

// Replaces the first "%d" or "%s" of a string-table text.
std::wstring FillIn(std::wstring text, const std::wstring& value) {
  for (const wchar_t* mark : {L"%d", L"%s"}) {
    const size_t at = text.find(mark);
    if (at != std::wstring::npos) return text.replace(at, 2, value);
  }
  return text;
}

// The pauses between the later steps: 0 to 299 ms from a generator that is never seeded.
UINT NextStepDelay() {
  static std::minstd_rand generator;
  return static_cast<UINT>(generator() % 300);
}

}  // namespace

bool CKestruneDlg::SetStatusRow(int row, int image, const std::wstring& item, const std::wstring& status,
                                const std::wstring& description) {
  while (statusList_.ItemCount() <= row) {
    const int added = statusList_.InsertItem(statusList_.ItemCount(), L"...");
    if (added < 0) return FALSE;
    statusList_.SetItemText(added, 1, L"...");
    statusList_.SetItemText(added, 2, L"...");
  }
  if (!item.empty()) statusList_.SetItemText(row, 0, item);
  if (!status.empty()) statusList_.SetItemText(row, 1, status);
  if (!description.empty()) statusList_.SetItemText(row, 2, description);
  statusList_.SetItemImage(row, image);
  return TRUE;
}

void CKestruneDlg::OnTimer(ui::Message& m) {
  const UINT_PTR id = m.wParam;
  if (id >= kChecklistFirstTimer && id <= kChecklistLastTimer) {
    RunChecklistStep(static_cast<int>(id));
  } else if (id == kBroadcastTimer) {
    BroadcastPresence();
    if (IsEnabled()) core_->RefreshClientList();
  } else if (id == kSimulatorWatchTimer) {
    // The link's state over the last two seconds: sending, silent (paused) or gone.
    if (IsEnabled()) udpServer_.UpdateLinkState(2);
  }
  m.handled = false;
}

void CKestruneDlg::ArmNextStep(int step) {
  if (step >= static_cast<int>(kChecklistLastTimer)) return;
  SetTimer(static_cast<UINT_PTR>(step + 1), step == 1 ? 300 : NextStepDelay());
  ui::SleepDispatching(100);
}

void CKestruneDlg::RunChecklistStep(int step) {
  KillTimer(static_cast<UINT_PTR>(step));
  switch (step) {
    case 1:
      ArmNextStep(step);
      SetTimer(kBroadcastTimer, 1500);
      SetTimer(kBlinkTimer, 30);
      return;
    case 2:
      CheckFirewall();
      break;
    case 3:
      ListAdapters();
      break;
    case 4:
      OpenSimulatorLink();
      break;
    case 5:
      OpenClientServer();
      break;
    case 7:
      SetTimer(kSimulatorWatchTimer, 1000);
      break;
    case 8:
      InstallExportScripts();
      break;
    case 9:
      CheckJoystick();
      break;
    default:
      // The discovery row (6) and the ICP panel (10) join the chain with their subsystems.
      break;
  }
  ArmNextStep(step);
}

void CKestruneDlg::CheckFirewall() {
  bool added = false;
  if (auto policy = MakeWindowsFirewallPolicy()) added = AddFirewallRules(*policy, CurrentExecutablePath(), std::cout);
  // Set whatever the result, so that the exit removes whatever part of the rules was added.
  firewallRulesAdded_.store(1);
  SetStatusRow(kRowFirewall, added ? kImageSuccess : kImageFailed, ui::LoadText(kFirewallItem),
               ui::LoadText(added ? kSuccess : kNotAvailable), ui::LoadText(kFirewallText));
}

void CKestruneDlg::RemoveServerFirewallRules() {
  if (auto policy = MakeWindowsFirewallPolicy()) RemoveFirewallRules(*policy, std::cout);
}

void CKestruneDlg::ListAdapters() {
  if (adapterList_.ItemCount() == 0) {
    for (const AdapterRow& adapter : discovery_->Adapters()) {
      if (adapter.address.empty() || adapter.address == "0.0.0.0") continue;
      const int row = adapterList_.InsertItem(adapterList_.ItemCount(), ui::Widen(adapter.name), 0);
      adapterList_.SetItemText(row, 1, ui::Widen(adapter.address));
    }
  }
  const int count = discovery_->AdapterCount();
  if (count > 0) {
    SetStatusRow(kRowAdapters, kImageSuccess, ui::LoadText(kAdapterItem), ui::LoadText(kSuccess),
                 FillIn(ui::LoadText(kAdaptersFoundText), std::to_wstring(count)));
  } else {
    SetStatusRow(kRowAdapters, kImageFailed, ui::LoadText(kAdapterItem), ui::LoadText(kNotAvailable),
                 ui::LoadText(kNoAdapterText));
  }
}

void CKestruneDlg::OpenSimulatorLink() {
  const bool open = udpServer_.GetState() == SocketState::Running || udpServer_.StartOnFreePort();
  SetStatusRow(kRowUdp, open ? kImageSuccess : kImageFailed, ui::LoadText(kUdpItem),
               ui::LoadText(open ? kSuccess : kNotAvailable), ui::LoadText(open ? kUdpOpenText : kUdpFailedText));
}

void CKestruneDlg::OpenClientServer() {
  const bool open = clientServer_->IsRunning() || clientServer_->StartOnFreePort();
  const std::wstring port = std::to_wstring(clientServer_->GetPort());
  SetStatusRow(kRowTcp, open ? kImageSuccess : kImageFailed, ui::LoadText(kTcpItem),
               ui::LoadText(open ? kSuccess : kNotAvailable),
               open ? FillIn(ui::LoadText(kTcpOpenText), port) : ui::LoadText(kTcpFailedText));
  if (clientServer_->GetPort() == 0) return;  // no client server in the program
  for (int row = 0; row < adapterList_.ItemCount(); ++row) adapterList_.SetItemText(row, 2, port);
}

void CKestruneDlg::BroadcastPresence() {
  // Nothing at shutdown, and nothing to announce before the simulator link is open.
  if (!IsEnabled() || udpServer_.GetState() != SocketState::Running) return;
  discovery_->Broadcast(clientServer_->GetPort());
}

void CKestruneDlg::InstallExportScripts() {
  installations_->InstallExportScripts(clientServer_->GetPort());
  SetStatusRow(kRowExportScript, kImageSuccess, L"", ui::LoadText(kStandBy), ui::LoadText(kExportScriptText));
}

void CKestruneDlg::CheckJoystick() {
  SetStatusRow(kRowJoystick, kImageFailed, L"vJoy", ui::LoadText(kNotAvailable), L"...");
  joystick_.SetNotifyWindow(Handle());
  joystickReady_ = joystick_.UpdateReady() ? 1 : 0;
  if (joystickReady_ == 0) return;
  const wchar_t* maker = joystick_.GetvJoyManufacturerString();
  const std::wstring text = (maker != nullptr && maker[0] != L'\0')
                                ? FillIn(ui::LoadText(kJoystickReadyText), maker)
                                : std::wstring(L"Virtual joystick is ready for use.");
  SetStatusRow(kRowJoystick, kImageSuccess, L"vJoy", ui::LoadText(kStandBy), text);
}

}  // namespace kestrune
