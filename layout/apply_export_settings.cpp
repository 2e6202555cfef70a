#include "layout/apply_export_settings.h"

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

}  // namespace

ApplyOutcome ApplyExportSettings(CDCSInstallation& installation, const ExportSettingsResult& result) {
  installation.monitor.layout = result.layout;
  installation.monitor.options = result.options;
  installation.monitor.viewports = result.viewports;

  ApplyOutcome outcome;
  auto check = [&outcome](bool written, const std::string& path) {
    if (!written) outcome.failedFiles.push_back(path);
    return written;
  };

  if (!check(installation.WriteMonitorSetupLua(installation.monitor.layout), installation.monitorSetupScriptPath) ||
      !check(installation.WriteMonitorData(), installation.monitorSetupDataPath)) {
    return outcome;
  }
  installation.BackupOrRestoreFiles(1);
  if (!check(installation.WriteOptionsLua(installation.monitor.layout.simulatorDesktop), installation.optionsPath) ||
      !check(installation.SetExportLine(1) == 1, installation.ExportLuaPath())) {
    return outcome;
  }
  outcome.exportLineEnabled = true;

  // The script is left unchanged when it already reads as wanted, so its result says nothing of a failure.
  installation.UpdateMdiRightInit();

  if (installation.monitor.options.kneeboardOn != 0) {
    std::vector<std::string> values = installation.KneeboardViewportValues();
    check(installation.AccessViewportTable(values, 1), installation.ViewportHandlingPath());
  } else {
    check(RestoreViewportHandling(installation), installation.ViewportHandlingPath());
  }
  return outcome;
}

}  // namespace kestrune
