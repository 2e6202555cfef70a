// The main window's side of the update check: "Check for updates" and "Change history" on the system menu, and
// the change-history notice once after an update (timer 3333).
#include "app/app_info_win32.h"
#include "mainwnd/kestrune_dlg_win32.h"
#include "update/update_dialog_win32.h"

namespace kestrune {

void CKestruneDlg::CheckForUpdates() {
  std::optional<std::wstring> download = RunUpdateCheck();
  if (!download) return;
  // A verified download: the application's exit hands it to the updater. The window ends without asking.
  pendingUpdateFile_ = std::move(*download);
  EndDialog(IDOK);
}

void CKestruneDlg::ShowChangeHistory() { ::kestrune::ShowChangeHistory(); }

}  // namespace kestrune
