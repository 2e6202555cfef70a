#pragma once
// The simulator watch (timer 777, and once from checklist step 7): looks for the simulator's process, evaluates
// the simulator link, writes status row 5, starts or stops the Falcon BMS reader, and from the third "waiting"
// tick on adds the running simulator's installation when it is not yet listed.
#include <cstdint>

#include "base/process_list.h"
#include "mainwnd/model/status_rows.h"
#include "mainwnd/model/ui_text.h"
#include "mainwnd/model/window_timers.h"

namespace kestrune {

inline constexpr std::string_view kSimulatorProcess = "DCS.exe";
inline constexpr std::string_view kSimulatorUpdaterProcess = "DCS_updater.exe";

// Link states as UdpServer::GetLinkState gives them.
namespace WatchedLinkState {
enum : int { Sending = 1, Silent = 2 };
}

// The export-script installation (subsystem 4), used by the checklist's script step and by the watch after it
// added an installation.
class IScriptInstaller {
 public:
  virtual ~IScriptInstaller() = default;
  // Installs the export script into every known installation; returns how many installations carry the
  // script's loading line afterwards.
  virtual int InstallExportScripts() = 0;
  virtual void RefreshInstalledGames() = 0;
};

// What the watch does through the main window.
class ISimulatorWatchHost {
 public:
  virtual ~ISimulatorWatchHost() = default;
  // Falcon BMS reader.
  virtual void StopBmsReader() = 0;
  virtual bool IsBmsReaderStopped() = 0;
  virtual void StartBmsReader() = 0;
  // The simulator link: UpdateLinkState calls the window's paused, resumed and disconnected handlers.
  virtual void UpdateLinkState(int windowSeconds) = 0;
  virtual int GetLinkState() = 0;
  // Adds the installation of the running simulator; true when it was not listed before.
  virtual bool AddInstallationOfProcess(uint32_t processId) = 0;
  // The information box of string 205 with caption 186; returns when the user closed it.
  virtual void ShowInstallationAddedNotice() = 0;
  // SetCaptureRate with the window's captures per second.
  virtual void RestartCapture() = 0;
};

class SimulatorWatch {
 public:
  // From this many waiting ticks on (counted since the program started) the running simulator's installation
  // is looked for.
  static constexpr int kWaitingTicksBeforeLookup = 3;
  static constexpr int kLinkWindowSeconds = 2;

  SimulatorWatch(const IProcessList& processes, ISimulatorWatchHost& host, IScriptInstaller& scripts,
                 IWindowTimers& timers, StatusRows& rows, const ITextSource& texts);

  // One tick of the watch.
  void OnTimer();

  int WaitingCount() const { return waitingCount_; }

 private:
  void WriteRow(int image, int statusId, int descriptionId);
  void OnWaiting(uint32_t simulatorProcessId);

  const IProcessList& processes_;
  ISimulatorWatchHost& host_;
  IScriptInstaller& scripts_;
  IWindowTimers& timers_;
  StatusRows& rows_;
  const ITextSource& texts_;
  int waitingCount_ = 0;  // never reset
};

}  // namespace kestrune
