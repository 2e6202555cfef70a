// The simulator installations of the main window: CDCSFrameAndPosition over the Win32 registry, known folders,
// program resources, monitors and file system.
#include <memory>

#include "mainwnd/kestrune_dlg_win32.h"
#include "simsetup/filesystem_win32.h"
#include "simsetup/frame_and_position.h"
#include "simsetup/platform_win32.h"

namespace kestrune {
namespace {

class SimulatorInstallations final : public IInstallations {
 public:
  SimulatorInstallations()
      : files_(CreateWin32FileSystem()),
        registry_(CreateWin32Registry()),
        knownFolders_(CreateWin32KnownFolders()),
        resources_(CreateWin32ProgramResources()),
        monitors_(CreateWin32MonitorList()),
        frame_(SimSetupPlatform{*files_, *registry_, *knownFolders_, *resources_, *monitors_, {}}) {}

  int GetInstallationCount(bool discover) override { return frame_.GetInstallationCount(discover ? 1 : 0); }

  int InstallExportScripts(uint16_t port) override {
    frame_.InstallExportScripts();
    installed_ = true;
    return frame_.RefreshInstalledGames(port);
  }

  int RestoreInstallations() override {
    // Before the installation pass the backups are those of an earlier run; putting them back would undo the
    // user's own changes to the simulator's files since then.
    if (!installed_) return 0;
    return frame_.RestoreInstallations();
  }

  // The simulator window's caption is not changed by this program yet.
  void RestoreGameCaption() override {}

 private:
  std::unique_ptr<IFileSystem> files_;
  std::unique_ptr<IRegistry> registry_;
  std::unique_ptr<IKnownFolders> knownFolders_;
  std::unique_ptr<IProgramResources> resources_;
  std::unique_ptr<IMonitorList> monitors_;
  CDCSFrameAndPosition frame_;
  bool installed_ = false;
};

}  // namespace

std::unique_ptr<IInstallations> MakeSimulatorInstallations() { return std::make_unique<SimulatorInstallations>(); }

}  // namespace kestrune
