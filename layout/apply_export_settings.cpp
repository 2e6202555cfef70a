#include "layout/apply_export_settings.h"

#include <algorithm>

#include "simsetup/sim_folders.h"

namespace kestrune {

std::vector<CDCSInstallation*> InstallationsOf(CDCSFrameAndPosition& frame) {
  std::vector<CDCSInstallation*> installations;
  const int count = frame.GetInstallationCount(0);
  for (int i = 0; i < count; ++i) installations.push_back(frame.GetInstallation(i));
  return installations;
}

int MfcdItemData(const MonitorOptionsBlock& options) {
  return (options.mfcd2On != 0 ? 2 : 0) + (options.mfcd1On != 0 ? 1 : 0);
}

namespace {

// The kneeboard off: the cockpit script's original, kept as ".org" by the backups, goes back over it. Without a
// backup there is nothing to go back to, and the script is left as it is; that counts as a failure only when the
// script exists (its original is then lost to the program).
bool RestoreViewportHandling(CDCSInstallation& installation) {
  IFileSystem& files = installation.Files();
  const std::string script = installation.ViewportHandlingPath();
  const std::string backup = script + ".org";
  if (!files.FileExists(backup)) return !files.FileExists(script);
  return files.CopyFileAtomic(backup, script, true);
}

// An edit that did not happen: a file that is not there was not found, one that is there was not written.
void NameFailedEdit(IFileSystem& files, const std::string& path, ApplyOutcome& outcome) {
  (files.FileExists(path) ? outcome.notWritten : outcome.notFound).push_back(path);
}

}  // namespace

ApplyOutcome ApplyExportSettings(CDCSInstallation& installation, const ExportSettingsResult& result) {
  installation.monitor.layout = result.layout;
  installation.monitor.options = result.options;
  installation.monitor.viewports = result.viewports;
  IFileSystem& files = installation.Files();
  ApplyOutcome outcome;

  // Everything else follows the monitor setup: without it, nothing is changed.
  if (!installation.WriteMonitorSetupLua(installation.monitor.layout)) {
    outcome.notWritten.push_back(installation.monitorSetupScriptPath);
    return outcome;
  }
  if (!installation.WriteMonitorData()) {
    outcome.notWritten.push_back(installation.monitorSetupDataPath);
    return outcome;
  }

  // A file whose original could not be kept is not edited: it could not be put back at exit.
  outcome.backupsNotMade = installation.BackupOrRestoreFiles(1);
  const auto backedUp = [&outcome](const std::string& path) {
    return CDCSInstallation::IsBackedUp(outcome.backupsNotMade, path);
  };

  // options.lua and Export.lua are in the Saved Games folder, which is written into only when it qualifies.
  const std::string savedGames = installation.SavedGamesFolder();
  if (!IsSavedGamesFolder(files, savedGames)) {
    outcome.notFound.push_back(savedGames.empty() ? installation.variantFolder : savedGames);
  } else if (backedUp(installation.optionsPath)) {
    // A missing options.lua (the simulator has not run yet) is no half-applied setup: the simulator makes its
    // own at its first start, and the loading line still goes in.
    bool optionsInStep = installation.WriteOptionsLua(installation.monitor.layout.simulatorDesktop);
    if (!optionsInStep) {
      NameFailedEdit(files, installation.optionsPath, outcome);
      optionsInStep = !files.FileExists(installation.optionsPath);
    }
    if (optionsInStep) {
      if (installation.SetExportLine(1) == 1) {
        outcome.exportLineEnabled = true;
      } else {
        NameFailedEdit(files, installation.ExportLuaPath(), outcome);
      }
    }
  }

  // The cockpit scripts in the installation folder follow the monitor setup just written. A missing right
  // display script is an installation without the F/A-18C module: nothing to edit, nothing to report.
  if (backedUp(installation.MdiRightInitPath()) && installation.UpdateMdiRightInit() == FileEdit::kWriteFailed) {
    outcome.notWritten.push_back(installation.MdiRightInitPath());
  }
  if (backedUp(installation.ViewportHandlingPath())) {
    if (installation.monitor.options.kneeboardOn != 0) {
      std::vector<std::string> values = installation.KneeboardViewportValues();
      if (!installation.AccessViewportTable(values, 1)) {
        NameFailedEdit(files, installation.ViewportHandlingPath(), outcome);
      }
    } else if (!RestoreViewportHandling(installation)) {
      outcome.notWritten.push_back(installation.ViewportHandlingPath());
    }
  }
  return outcome;
}

std::string ApplyProblemsMessage(const ApplyOutcome& outcome, const ApplyMessageTexts& texts) {
  std::string message;
  const auto paragraph = [&message](const std::string& text, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    std::string list;
    for (const std::string& path : paths) {
      if (!list.empty()) list += '\n';
      list += path;
    }
    std::string filled = text;
    const size_t slot = filled.find("%s");
    if (slot != std::string::npos) filled.replace(slot, 2, list);
    if (!message.empty()) message += "\n\n";
    message += filled;
  };
  paragraph(texts.notWritten, outcome.notWritten);
  paragraph(texts.backupsNotMade, outcome.backupsNotMade);
  paragraph(texts.notFound, outcome.notFound);
  return message;
}

}  // namespace kestrune
