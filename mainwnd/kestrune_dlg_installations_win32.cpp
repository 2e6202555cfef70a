// The simulator installations of the main window: CDCSFrameAndPosition over the Win32 registry, known folders,
// program resources, monitors and file system.
#include <memory>
#include <optional>
#include <string>

#include "mainwnd/kestrune_dlg_win32.h"
#include "layout/setup_dialogs_win32.h"
#include "simsetup/filesystem_win32.h"
#include "simsetup/frame_and_position.h"
#include "simsetup/platform_win32.h"
#include "simsetup/window_placement_win32.h"
#include "base/process_list.h"
#include "base/process_list_win32.h"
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

  // The installation picker over the list it is given.
  std::optional<int> PickInstallation() override { return kestrune::PickInstallation(installations); }

  bool ConfirmRestoreOriginalOptions() override {
    return ui::MessageBoxText(ui::MainWindow(), ui::LoadText(kRestoreOptionsQuestion), ui::LoadText(kWarningCaption),
                              MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
  }

  InstallationList installations;  // what the picker shows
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

  void RestoreGameCaption() override { placement_.RestoreAtExit(); }

  void KeepGameWindowPlaced(WindowId windowAtStart) override {
    std::vector<PlacementCandidate> candidates;
    const int count = frame_.GetInstallationCount(0);
    for (int i = 0; i < count; ++i) {
      CDCSInstallation* installation = frame_.GetInstallation(i);
      if (installation == nullptr) continue;
      candidates.push_back({installation->executablePath, installation->monitor.layout.simulatorDesktop,
                            [installation] { return installation->IsExportLinePresent() != 0; }});
    }
    placement_.KeepGameWindowPlaced(windowAtStart, candidates,
                                    [] { return GetProcessImagePathByName(WtsProcessList(), "dcs.exe"); });
  }

  std::vector<CaptureInstallationView> CaptureViews() override {
    std::vector<CaptureInstallationView> views;
    const int count = frame_.GetInstallationCount(0);
    for (int i = 0; i < count; ++i) {
      const CDCSInstallation* installation = frame_.GetInstallation(i);
      if (installation == nullptr) continue;
      views.push_back({installation->executablePath, installation->monitor.layout.mfcdDesktop,
                       installation->monitor.options.mfcd1On, installation->monitor.options.mfcd2On,
                       installation->useDefaults});
    }
    return views;
  }

  void RestoreOriginalOptions() override {
    WindowInstallationPrompts prompts;
    prompts.installations = InstallationsOf(frame_);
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

  CDCSFrameAndPosition* Frame() override { return &frame_; }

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
  std::unique_ptr<IGameWindowSystem> windows_ = CreateWin32GameWindowSystem();
  std::unique_ptr<IProfileStore> profile_ = CreateRegistryProfileStore();
  CGameWindowPlacement placement_{*windows_, *profile_};
};

}  // namespace

std::unique_ptr<IInstallations> MakeSimulatorInstallations() { return std::make_unique<SimulatorInstallations>(); }

// "Add path manually" (button 1071): the file dialog, the added installation's notice and installation pass, then
// the installed-games list, the capture clock and the timers that follow the installations (simulator-window
// placement and the export-setting icon's animation) start again.
void CKestruneDlg::OnBnClickedAddPath(ui::Message& m) {
  m.result = 0;
  if (!installations_->AddInstallationByHand(core_->UdpPort())) return;
  ShowInstalledGames();
  SetCaptureRate(capturesPerSecond_);
  KillTimer(TimerId::GameWindowWatch);
  SetTimer(TimerId::GameWindowWatch, TimerInterval::GameWindowWatch);
  KillTimer(TimerId::IconAnimation);
  SetTimer(TimerId::IconAnimation, TimerInterval::IconAnimation);
}

}  // namespace kestrune
