#pragma once
// What the main window drives in the other subsystems, each behind a small interface. The window owns one object
// of each kind beside its server core. The Null* classes stand in where a subsystem is not given and do nothing
// (they report "not available" where a result is asked for, so no status row ever shows a success that did not
// happen).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/capture_stream.h"
#include "mainwnd/model/double_click.h"
#include "simsetup/window_placement.h"

namespace kestrune {

class CDCSFrameAndPosition;

// One row of the installed-games list (control 1004).
struct InstalledGameEntry {
  std::string variantFolder;  // column 0: the Saved Games folder
  std::string installFolder;  // column 1
  int image = 0;
  int indent = 0;
  intptr_t itemData = 0;
};

// The simulator installations and the files the server writes into them.
class IInstallations {
 public:
  virtual ~IInstallations() = default;
  // The number of installations; with discover, an empty list is first filled by searching for them.
  virtual int GetInstallationCount(bool discover) = 0;
  // The installation pass for every installation with the simulator link's port (export script, loading line,
  // backups, options), then the installed-games rows. The number of installations whose script is not in place.
  virtual int InstallExportScripts(uint16_t port) = 0;
  // Takes the loading line out of every Export.lua and puts the ".org" backups back; the number of installations.
  // Nothing happens before the installation pass has run in this run of the program.
  virtual int RestoreInstallations() = 0;
  // Puts the simulator window's caption back when the server had removed it.
  virtual void RestoreGameCaption() = 0;
  // Timer 1003: the simulator's window loses its caption and is kept on its installation's simulator area; the
  // window found at start (`windowAtStart`) is left alone.
  virtual void KeepGameWindowPlaced(WindowId /*windowAtStart*/) {}
  // The installations as a capture start reads them (executable path, MFCD area and flags), in list order.
  virtual std::vector<CaptureInstallationView> CaptureViews() { return {}; }
  // The system menu's restore of the original options.lua: asks which installation (when there are two or more)
  // and whether to go on, then makes the default options.lua that installation's backup, which the restore at
  // exit puts in place.
  virtual void RestoreOriginalOptions() = 0;
  // Adds the installation of a running simulator process, found through its image path; true when it was not
  // listed before.
  virtual bool AddInstallationOfProcess(uint32_t processId,
                                        const std::function<std::string(uint32_t)>& imagePathOf) = 0;
  // The "Add path manually" button: asks for the simulator's executable, adds its installation, tells the user,
  // then runs the installation pass with the simulator link's port. True when an installation was added.
  virtual bool AddInstallationByHand(uint16_t port) = 0;
  // The rows of the installed-games list as the last installation pass left them.
  virtual std::vector<InstalledGameEntry> InstalledGames() const = 0;
  // The folders of every installation by index (row i of the installed-games list is installation i); what a
  // double click on that list may open.
  virtual std::vector<InstallationFolders> Folders() = 0;
  // The installation list itself, for the export-settings dialog and what follows its OK; null when there is
  // none to edit.
  virtual CDCSFrameAndPosition* Frame() { return nullptr; }
};

class IcpPortManager;

// Workers of other subsystems that run beside the window: the capture clock, the Falcon BMS reader and the ICP
// panel's port. Each Stop/Close returns when its thread has ended.
class ISideWorkers {
 public:
  virtual ~ISideWorkers() = default;
  virtual void StopCaptureClock() = 0;
  // The Falcon BMS reader. Start leaves a running reader as it is; true when one runs afterwards. The stop flag
  // is set by Stop and cleared only by Start.
  virtual bool StartBmsReader() = 0;
  virtual void StopBmsReader() = 0;
  virtual bool IsBmsReaderStopped() const = 0;
  // The ICP panel's port: WM_ICP_PORT and WM_DEVICECHANGE go to it; user-interface thread only.
  virtual IcpPortManager& IcpPorts() = 0;
  virtual void CloseIcpPort() = 0;
};

// --- stand-ins ---------------------------------------------------------------------------------------------

class NullInstallations final : public IInstallations {
 public:
  int GetInstallationCount(bool) override { return 0; }
  int InstallExportScripts(uint16_t) override { return 0; }
  int RestoreInstallations() override { return 0; }
  void RestoreGameCaption() override {}
  void RestoreOriginalOptions() override {}
  bool AddInstallationOfProcess(uint32_t, const std::function<std::string(uint32_t)>&) override { return false; }
  bool AddInstallationByHand(uint16_t) override { return false; }
  std::vector<InstalledGameEntry> InstalledGames() const override { return {}; }
  std::vector<InstallationFolders> Folders() override { return {}; }
};

}  // namespace kestrune
