#include "mainwnd/model/simulator_watch.h"

namespace kestrune {

SimulatorWatch::SimulatorWatch(const IProcessList& processes, ISimulatorWatchHost& host, IScriptInstaller& scripts,
                               IWindowTimers& timers, StatusRows& rows, const ITextSource& texts)
    : processes_(processes), host_(host), scripts_(scripts), timers_(timers), rows_(rows), texts_(texts) {}

void SimulatorWatch::WriteRow(int image, int statusId, int descriptionId) {
  rows_.SetStatusRow(StatusRowId::SimulatorWatch, image, texts_.Text(StringId::RunCheck), texts_.Text(statusId),
                     texts_.Text(descriptionId));
}

void SimulatorWatch::OnTimer() {
  if (const auto simulator = FindProcessId(processes_, kSimulatorProcess)) {
    host_.StopBmsReader();
    host_.UpdateLinkState(kLinkWindowSeconds);
    switch (host_.GetLinkState()) {
      case WatchedLinkState::Sending:
        WriteRow(StatusImage::GreenTick, StringId::Success, StringId::DcsInCockpit);
        return;
      case WatchedLinkState::Silent:
        WriteRow(StatusImage::GreenTick, StringId::Success, StringId::DcsPaused);
        return;
      default:
        WriteRow(StatusImage::GreenTick, StringId::Success, StringId::DcsWaiting);
        OnWaiting(*simulator);
        return;
    }
  }
  if (FindProcessId(processes_, kSimulatorUpdaterProcess)) {
    host_.StopBmsReader();
    WriteRow(StatusImage::RedCross, StringId::StandBy, StringId::DcsUpdating);
    return;
  }
  // Neither runs: Falcon BMS may be the simulator, unless DCS was seen in this run (the reader's stop flag then
  // stays set).
  if (!host_.IsBmsReaderStopped()) host_.StartBmsReader();
  WriteRow(StatusImage::GreyTick, StringId::StandBy, StringId::DcsNotRunning);
}

void SimulatorWatch::OnWaiting(uint32_t simulatorProcessId) {
  ++waitingCount_;
  if (waitingCount_ < kWaitingTicksBeforeLookup) return;
  // No watch tick while the notice box runs its own message loop.
  timers_.KillTimer(TimerId::SimulatorWatch);
  if (host_.AddInstallationOfProcess(simulatorProcessId)) {
    host_.ShowInstallationAddedNotice();
    scripts_.InstallExportScripts();
    scripts_.RefreshInstalledGames();
    host_.RestartCapture();
    timers_.KillTimer(TimerId::GameWindowWatch);
    timers_.SetTimer(TimerId::GameWindowWatch, TimerInterval::GameWindowWatch);
    timers_.KillTimer(TimerId::IconAnimation);
    timers_.SetTimer(TimerId::IconAnimation, TimerInterval::IconAnimation);
  }
  timers_.SetTimer(TimerId::SimulatorWatch, TimerInterval::SimulatorWatch);
}

}  // namespace kestrune
