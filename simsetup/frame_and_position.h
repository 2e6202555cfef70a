#pragma once
// CDCSFrameAndPosition: the list of simulator installations and the monitor list that the main window holds as
// a base, with the installation handlers that the main window runs: discovery, adding an installation, the
// installation pass, the installed-games rows, and the undo at exit.
//
// Records never move: the list keeps each one in its own allocation, and nothing is removed while the program
// runs, so a pointer from GetInstallation stays valid for the whole run. The list itself is guarded, because
// the capture start reads it on the simulator-link thread while the user-interface thread may add to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simsetup/dcs_installation.h"
#include "simsetup/filesystem.h"
#include "simsetup/platform_services.h"
#include "simsetup/registry.h"

namespace kestrune {

inline constexpr std::string_view kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr std::string_view kManualPathKey = "Software\\Trovanel\\Kestrune\\ManualPath";
inline constexpr std::string_view kSimulatorPublisher = "Eagle Dynamics";

// Images of the main window's 16 x 16 list images that the installed-games rows use.
inline constexpr int kImageScriptLoaded = 1;
inline constexpr int kImageScriptMissing = 3;
inline constexpr int kImageScriptLoadedAdded = 10;
inline constexpr int kImageScriptMissingAdded = 11;

// One row of the installed-games list (control 1004), in installation order.
struct InstalledGameRow {
  std::string variantFolder;  // column 0
  std::string installFolder;  // column 1
  int image = kImageScriptLoaded;
  int indent = 1;
  int itemData = 0;  // MFCD 2 flag x 2 + MFCD 1 flag
};

// What the installation code uses of the platform.
struct SimSetupPlatform {
  IFileSystem& files;
  IRegistry& registry;
  IKnownFolders& knownFolders;
  const IProgramResources& resources;
  IMonitorList& monitors;
  std::function<uint32_t()> secondsNow;  // seconds since 1970; the system clock when empty
};

// The dialogs and message boxes of the installation handlers, shown by the window.
class IInstallationPrompts {
 public:
  virtual ~IInstallationPrompts() = default;
  // The open-file dialog "Select dcs.exe file"; nothing when it ends without a file.
  virtual std::optional<std::string> PickSimulatorExecutable() = 0;
  // The message box with string 205 "A DCS executable file was detected. Add to the path."
  virtual void ShowInstallationAdded() = 0;
  // The installation picker; the chosen index, or nothing for any end but OK.
  virtual std::optional<int> PickInstallation() = 0;
  // The question with string 187; true for OK.
  virtual bool ConfirmRestoreOriginalOptions() = 0;
};

class CDCSFrameAndPosition {
 public:
  // Fills the monitor list from the monitors present now; the installation list starts empty.
  explicit CDCSFrameAndPosition(SimSetupPlatform platform);
  CDCSFrameAndPosition(const CDCSFrameAndPosition&) = delete;
  CDCSFrameAndPosition& operator=(const CDCSFrameAndPosition&) = delete;

  // The number of installations. An empty list is discovered first when `discover` is not 0.
  int GetInstallationCount(int discover);
  // The record at index, or null past the end.
  CDCSInstallation* GetInstallation(int index);
  const std::vector<MonitorRecord>& Monitors() const { return monitors_; }

  // Adds the installation of a simulator executable (install folder\bin\DCS.exe): 1 when added, 0 when the path
  // is not in an installation folder or the installation is already listed. An added folder is remembered under
  // ManualPath.
  int AddInstallation(const std::string& executablePath);
  // AddInstallation of the process's image path; 0 when there is none.
  int AddInstallationOfProcess(uint32_t processId, const std::function<std::string(uint32_t)>& imagePathOf);
  // The "Add path manually" button: pick, add, tell the user, run the installation pass and the refresh. True
  // when an installation was added; the window then restarts the capture clock and its timers.
  bool OnBnClickedAddPath(IInstallationPrompts& prompts, uint16_t port);

  // The installation pass for every installation (folders, backups, loading line, options.lua, monitor setup,
  // cockpit scripts). Returns the installation count.
  int InstallExportScripts();
  // Installs every script with the bound port and brings the installed-games rows up to date. Returns the number
  // of installations whose script is not in place (Saved Games folder not found, or a failed write): 0 when
  // every installation is ready.
  int RefreshInstalledGames(uint16_t port);
  const std::vector<InstalledGameRow>& InstalledGameRows() const { return rows_; }

  // At exit or the end of the log-on session: loading lines removed and backups restored. Returns the count.
  int RestoreInstallations();
  // System-menu command 0x9002: the default options.lua becomes the chosen installation's backup.
  void RestoreOriginalOptions(IInstallationPrompts& prompts);

 private:
  struct Candidate {
    std::string folder;
    InstallationKind kind;
  };

  int Discover();
  std::vector<Candidate> ReadUninstallList();
  void ReadManualPaths(std::vector<Candidate>& candidates);
  CDCSInstallation* Append(const std::string& installFolder, InstallationKind kind, const std::string& root);
  void RememberManualPath(const std::string& installFolder);
  std::vector<CDCSInstallation*> Snapshot() const;

  SimSetupPlatform platform_;
  std::vector<MonitorRecord> monitors_;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<CDCSInstallation>> installations_;
  std::vector<InstalledGameRow> rows_;
  uint32_t lastManualName_ = 0;
};

}  // namespace kestrune
