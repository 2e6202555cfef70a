// The export settings, opened from the gear icon: the dialog, then what its OK changes in the chosen
// installation and the simulator's files, the capture and the installed-games list, and the restart notice
// while the simulator's window is open.
#include <string>
#include <vector>

#include "layout/apply_export_settings.h"
#include "layout/setup_dialogs_win32.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "simsetup/frame_and_position.h"
#include "ui/shell.h"
#include "ui/strings.h"

namespace kestrune {
namespace {

constexpr UINT kWarningCaption = 186;
constexpr UINT kWriteFailedText = 240;  // "These files could not be written:\n%s"

// Names every file that the apply could not write.
void ShowWriteFailure(HWND owner, const std::vector<std::string>& files) {
  std::wstring list;
  for (const std::string& file : files) list += L"\n" + ui::Widen(file);
  std::wstring text = ui::LoadText(kWriteFailedText);
  const size_t slot = text.find(L"%s");
  if (slot != std::wstring::npos) text.replace(slot, 2, list.empty() ? list : list.substr(1));
  ui::MessageBoxText(owner, text, ui::LoadText(kWarningCaption), MB_OK | MB_ICONERROR);
}

}  // namespace

// advanced: the left Control key was held at the click (the advanced options button is shown).
void CKestruneDlg::OpenExportSettings(bool advanced) {
  CDCSFrameAndPosition* frame = installations_->Frame();
  if (frame == nullptr) return;
  const InstallationList installations = InstallationsOf(*frame);
  CDialogSetup dialog(&installations, Handle(), advanced ? 1 : 0);
  if (dialog.DoModal() != IDOK) return;

  const ExportSettingsResult result = dialog.Result();
  CDCSInstallation* installation = frame->GetInstallation(result.installationIndex);
  if (installation == nullptr) return;
  installedList_.SetItemData(result.installationIndex, MfcdItemData(result.options));
  Invalidate();

  const ApplyOutcome outcome = ApplyExportSettings(*installation, result);
  if (!outcome.Succeeded()) ShowWriteFailure(Handle(), outcome.failedFiles);

  SyncCaptureWithScript(installation->IsExportLinePresent() != 0);
  frame->RefreshInstalledGames(core_->UdpPort());
  ShowInstalledGames();

  gameWindow_ = FindGameWindow();
  if (gameWindow_ != nullptr) ShowRestartNotice();
}

}  // namespace kestrune
