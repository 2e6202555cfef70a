#include "mainwnd/model/startup_checklist.h"

#include <string>

namespace kestrune {

namespace {

bool HasAddress(const std::string& address) { return !address.empty() && address != "0.0.0.0"; }

}  // namespace

StartupChecklist::StartupChecklist(ChecklistSteps steps, StatusRows& rows, const ITextSource& texts,
                                   IWindowTimers& timers, IDelaySource& delays)
    : steps_(steps), rows_(rows), texts_(texts), timers_(timers), delays_(delays) {}

void StartupChecklist::Start() {
  // A re-run that starts while an earlier run is still under way replaces it: one chain of steps at a time.
  for (int id = TimerId::ChecklistFirst + 1; id <= TimerId::ChecklistLast; ++id) timers_.KillTimer(id);
  timers_.SetTimer(TimerId::ChecklistFirst, TimerInterval::ChecklistStart);
}

void StartupChecklist::OnTimer(int timerId) {
  switch (timerId) {
    case 1: return Step1();
    case 2: return Step2Firewall();
    case 3: return Step3Adapters();
    case 4: return Step4UdpServer();
    case 5: return Step5TcpServer();
    case 6: return Step6Discovery();
    case 7: return Step7Watch();
    case 8: return Step8Script();
    case 9: return Step9Joystick();
    case 10: return Step10Icp();
    default: return;
  }
}

void StartupChecklist::ArmNext(int nextTimerId) {
  timers_.SetTimer(nextTimerId, static_cast<int>(delays_.Next() % kRandomDelayRange));
  timers_.Wait(kPauseAfterStepMs);
}

void StartupChecklist::Row(int row, int image, std::string_view item, int statusId, std::string_view description) {
  rows_.SetStatusRow(row, image, item, Text(statusId), description);
}

void StartupChecklist::Step1() {
  timers_.KillTimer(1);
  timers_.SetTimer(2, kStepTwoDelayMs);
  timers_.Wait(kPauseAfterStepMs);
  timers_.SetTimer(TimerId::Broadcast, TimerInterval::Broadcast);
  timers_.SetTimer(TimerId::ActivityBlink, TimerInterval::ActivityBlink);
}

void StartupChecklist::Step2Firewall() {
  timers_.KillTimer(2);
  if (!firewallResult_) firewallResult_ = steps_.firewall.AddFirewallRules();
  const std::string description = Text(StringId::FirewallDescription);
  if (*firewallResult_) {
    Row(StatusRowId::Firewall, StatusImage::GreenTick, Text(StringId::Firewall), StringId::Success, description);
  } else {
    Row(StatusRowId::Firewall, StatusImage::GreyTick, Text(StringId::Firewall), StringId::NotAvailable, description);
  }
  ArmNext(3);
}

void StartupChecklist::Step3Adapters() {
  timers_.KillTimer(3);
  const std::vector<AdapterInfo> records = steps_.adapters.Records();
  // The list is filled once; a re-run leaves its rows as they are.
  if (steps_.adapters.ShownRowCount() == 0) {
    for (const AdapterInfo& adapter : records) {
      if (!HasAddress(adapter.address)) continue;
      const std::string& name = adapter.connectionName.empty() ? adapter.description : adapter.connectionName;
      steps_.adapters.AppendShownRow(name, adapter.address);
    }
  }
  const std::string item = Text(StringId::NetworkAdapter);
  if (!records.empty()) {
    Row(StatusRowId::Adapters, StatusImage::GreenTick, item, StringId::Success,
        FormatFirstInt(Text(StringId::AdaptersDetected), static_cast<long long>(records.size())));
  } else {
    Row(StatusRowId::Adapters, StatusImage::GreyTick, item, StringId::NotAvailable, Text(StringId::AdapterNotFound));
  }
  ArmNext(4);
}

void StartupChecklist::Step4UdpServer() {
  timers_.KillTimer(4);
  IServerStep& server = steps_.udpServer;
  const bool open = server.IsRunning() || server.StartOnFreePort();
  const std::string item = Text(StringId::DcsComServer);
  if (open) {
    Row(StatusRowId::UdpServer, StatusImage::GreenTick, item, StringId::Success, Text(StringId::UdpOpenSuccess));
  } else {
    Row(StatusRowId::UdpServer, StatusImage::GreyTick, item, StringId::NotAvailable, Text(StringId::UdpOpenFailed));
  }
  ArmNext(5);
}

void StartupChecklist::Step5TcpServer() {
  timers_.KillTimer(5);
  IServerStep& server = steps_.tcpServer;
  const bool open = server.IsRunning() || server.StartOnFreePort();
  const std::string item = Text(StringId::MobileComServer);
  if (open) {
    const uint16_t port = server.Port();
    Row(StatusRowId::TcpServer, StatusImage::GreenTick, item, StringId::Success,
        FormatFirstInt(Text(StringId::TcpOpenSuccess), port));
    // Only an open server has a port to show (one that found no free port reads 9111).
    steps_.adapters.SetShownPorts(std::to_string(port));
  } else {
    Row(StatusRowId::TcpServer, StatusImage::GreyTick, item, StringId::NotAvailable, Text(StringId::TcpOpenFailed));
  }
  ArmNext(6);
}

void StartupChecklist::Step6Discovery() {
  timers_.KillTimer(6);
  bool anySocket = false;
  for (const AdapterInfo& adapter : steps_.adapters.Records()) anySocket = anySocket || adapter.hasBroadcastSocket;
  const std::string item = Text(StringId::MobileDetector);
  if (anySocket) {
    Row(StatusRowId::Discovery, StatusImage::GreenTick, item, StringId::Success,
        Text(StringId::MobileDetectionReady));
  } else {
    Row(StatusRowId::Discovery, StatusImage::GreyTick, item, StringId::NotAvailable,
        FixedTextIn(FixedText::DiscoveryFailed, texts_.Language()));
  }
  ArmNext(7);
}

void StartupChecklist::Step7Watch() {
  steps_.watch.OnTimer();
  timers_.KillTimer(7);
  timers_.SetTimer(TimerId::SimulatorWatch, TimerInterval::SimulatorWatch);
  ArmNext(8);
}

void StartupChecklist::Step8Script() {
  const int installed = steps_.scripts.InstallExportScripts();
  steps_.scripts.RefreshInstalledGames();
  const std::string item = Text(StringId::ScriptCheck);
  if (installed > 0) {
    Row(StatusRowId::Script, StatusImage::GreenTick, item, StringId::StandBy, Text(StringId::ScriptReady));
  } else {
    Row(StatusRowId::Script, StatusImage::GreyTick, item, StringId::NotAvailable,
        FixedTextIn(FixedText::ScriptNotInstalled, texts_.Language()));
  }
  timers_.KillTimer(8);
  ArmNext(9);
}

void StartupChecklist::Step9Joystick() {
  timers_.KillTimer(9);
  Row(StatusRowId::Joystick, StatusImage::GreyTick, kVJoyItem, StringId::NotAvailable, kGapText);
  steps_.joystick.SetNotifyWindow();
  if (steps_.joystick.EnableJoystick()) {
    const std::string manufacturer = steps_.joystick.ManufacturerString();
    const std::string text = manufacturer.empty() ? std::string(kJoystickReadyPlain)
                                                  : FormatFirstText(Text(StringId::JoystickReady), manufacturer);
    Row(StatusRowId::Joystick, StatusImage::GreenTick, kVJoyItem, StringId::StandBy, text);
  }
  ArmNext(10);
}

void StartupChecklist::Step10Icp() {
  timers_.KillTimer(10);
  IIcpStep& icp = steps_.icp;
  // A port opened by an earlier run stays as it is.
  if (const auto open = icp.OpenPortName()) {
    Row(StatusRowId::Icp, StatusImage::GreenTick, kIcpItem, StringId::StandBy, *open);
    return;
  }
  Row(StatusRowId::Icp, StatusImage::GreyTick, kIcpItem, StringId::NotAvailable, kGapText);
  if (icp.EnumerateComPorts() <= 0) return;
  const std::string setting = icp.SerialSetting();
  std::string portName;
  if (setting == kSerialAuto) {
    const auto found = icp.FindArduinoDuePort();
    if (!found) return;
    portName = *found;
  } else if (setting != kSerialOff) {
    portName = setting;
  } else {
    return;
  }
  if (icp.OpenPort()) {
    Row(StatusRowId::Icp, StatusImage::GreenTick, kIcpItem, StringId::StandBy, portName);
  } else {
    Row(StatusRowId::Icp, StatusImage::GreyTick, kIcpItem, StringId::NotAvailable, portName);
  }
}

}  // namespace kestrune
