#pragma once
// What the main window does with the export-settings dialog's result: the chosen installation takes the layout,
// the options and the custom viewports, and the simulator files are written from them in a fixed order (monitor
// setup, monitor data, backups, options.lua, the loading line in Export.lua, the F/A-18C right display script,
// then the kneeboard's dedicated viewport or the original ViewportHandling.lua).
//
// A write that fails stops the files that follow it before the loading line, and is reported by its file, so the
// simulator never loads the export script over a half-written setup.
#include <string>
#include <vector>

#include "simsetup/dcs_installation.h"
#include "simsetup/frame_and_position.h"
#include "simsetup/monitor_data.h"

namespace kestrune {

// What the export-settings dialog hands over after OK.
struct ExportSettingsResult {
  int installationIndex = 0;
  MonitorLayoutBlock layout;
  MonitorOptionsBlock options;
  std::vector<CustomViewportItem> viewports;
};

struct ApplyOutcome {
  // The paths of the files that could not be written, in the order they were tried; empty when all went well.
  std::vector<std::string> failedFiles;
  // Whether the loading line is in Export.lua after the apply (only when every file before it was written).
  bool exportLineEnabled = false;
  bool Succeeded() const { return failedFiles.empty(); }
};

// Every installation of the list, in its order (the records never move while the program runs).
std::vector<CDCSInstallation*> InstallationsOf(CDCSFrameAndPosition& frame);

// The installed-games row's item data for these options: MFCD 1 flag + 2 x MFCD 2 flag.
int MfcdItemData(const MonitorOptionsBlock& options);

// Copies the result into the installation, then writes its simulator files.
ApplyOutcome ApplyExportSettings(CDCSInstallation& installation, const ExportSettingsResult& result);

}  // namespace kestrune
