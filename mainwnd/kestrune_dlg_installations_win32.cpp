// The simulator installations of the main window: CDCSFrameAndPosition over the Win32 registry, known folders,
// program resources, monitors and file system.
#include <memory>
#include <optional>
#include <string>

#include "mainwnd/kestrune_dlg_win32.h"
#include "simsetup/filesystem_win32.h"
#include "simsetup/frame_and_position.h"
#include "simsetup/platform_win32.h"
#include "ui/shell.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr UINT kWarningCaption = 186;
constexpr UINT kRestoreOptionsQuestion = 187;
constexpr UINT kInstallationAddedText = 205;

// The questions of the installation handlers, in message boxes and dialogs owned by the main window.
class WindowInstallationPrompts final : public IInstallationPrompts {
 public:
  std::optional<std::string> PickSimulatorExecutable() override {
    ui::FileDialogOptions options;
    options.owner = ui::MainWindow();
    options.title = L"Select dcs.exe file";
    options.filters = {{L"DCS.exe(DCS.exe)", L"DCS.exe"}};
    options.defaultExtension = L"exe";
    options.flags = OFN_ENABLESIZING | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    const auto choice = ui::OpenFileDialog(options);
    if (!choice) return std::nullopt;
    return ui::Narrow(choice->path);
  }

  void ShowInstallationAdded() override {
    ui::MessageBoxText(ui::MainWindow(), ui::LoadText(kInstallationAddedText), ui::LoadText(kWarningCaption),
                       MB_OK | MB_ICONINFORMATION);
  }

  // The installation picker is not part of the program yet: with two or more installations none is chosen,
  // and the caller changes nothing.
  std::optional<int> PickInstallation() override { return std::nullopt; }

  bool ConfirmRestoreOriginalOptions() override {
    return ui::MessageBoxText(ui::MainWindow(), ui::LoadText(kRestoreOptionsQuestion), ui::LoadText(kWarningCaption),
                              MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
  }
};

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

  void RestoreOriginalOptions() override {
    WindowInstallationPrompts prompts;
    frame_.RestoreOriginalOptions(prompts);
  }

  bool AddInstallationOfProcess(uint32_t processId,
                                const std::function<std::string(uint32_t)>& imagePathOf) override {
    return frame_.AddInstallationOfProcess(processId, imagePathOf) == 1;
  }

  bool AddInstallationByHand(uint16_t port) override {
    WindowInstallationPrompts prompts;
    if (!frame_.OnBnClickedAddPath(prompts, port)) return false;
    installed_ = true;  // the pass has run: the exit undoes it
    return true;
  }

  std::vector<InstalledGameEntry> InstalledGames() const override {
    std::vector<InstalledGameEntry> entries;
    for (const InstalledGameRow& row : frame_.InstalledGameRows()) {
      entries.push_back({row.variantFolder, row.installFolder, row.image, row.indent, row.itemData});
    }
    return entries;
  }

  std::vector<InstallationFolders> Folders() override {
    std::vector<InstallationFolders> folders;
    const int count = frame_.GetInstallationCount(0);
    for (int i = 0; i < count; ++i) {
      // A record that is not there keeps its place empty, so every later index still names its own row.
      const CDCSInstallation* installation = frame_.GetInstallation(i);
      folders.push_back(installation == nullptr ? InstallationFolders{}
                                                : InstallationFolders{installation->savedGamesRoot,
                                                                      installation->variantFolder,
                                                                      installation->installFolder});
    }
    return folders;
  }

 private:
  std::unique_ptr<IFileSystem> files_;
  std::unique_ptr<IRegistry> registry_;
  std::unique_ptr<IKnownFolders> knownFolders_;
  std::unique_ptr<IProgramResources> resources_;
  std::unique_ptr<IMonitorList> monitors_;
  CDCSFrameAndPosition frame_;
  bool installed_ = false;
};

// The capture clock is restarted here with the window's capture rate once the desktop capture exists.
void RestartCaptureClock(int /*capturesPerSecond*/) {}

}  // namespace

std::unique_ptr<IInstallations> MakeSimulatorInstallations() { return std::make_unique<SimulatorInstallations>(); }

// "Add path manually" (button 1071): the file dialog, the added installation's notice and installation pass, then
// the installed-games list, the capture clock and the timers that follow the installations (simulator-window
// placement and the export-setting icon's animation) start again.
void CKestruneDlg::OnBnClickedAddPath(ui::Message& m) {
  m.result = 0;
  if (!installations_->AddInstallationByHand(core_->UdpPort())) return;
  ShowInstalledGames();
  RestartCaptureClock(capturesPerSecond_);
  KillTimer(TimerId::GameWindowWatch);
  SetTimer(TimerId::GameWindowWatch, TimerInterval::GameWindowWatch);
  KillTimer(TimerId::IconAnimation);
  SetTimer(TimerId::IconAnimation, TimerInterval::IconAnimation);
}

}  // namespace kestrune
