// The export settings, opened from the gear icon: the dialog, then what its OK changes in the chosen
// installation and the simulator's files, the capture and the installed-games list, and the restart notice
// while the simulator's window is open.
#include "layout/apply_export_settings.h"
#include "layout/apply_export_settings_win32.h"
#include "layout/setup_dialogs_win32.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "simsetup/frame_and_position.h"

namespace kestrune {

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
  ShowApplyProblems(Handle(), outcome);

  SyncCaptureWithScript(installation->IsExportLinePresent() != 0);
  frame->RefreshInstalledGames(core_->UdpPort());
  ShowInstalledGames();

  gameWindow_ = FindGameWindow();
  if (gameWindow_ != nullptr) ShowRestartNotice();
}

}  // namespace kestrune
