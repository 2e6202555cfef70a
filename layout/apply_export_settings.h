#pragma once
// What the main window does with the export-settings dialog's result: the chosen installation takes the layout,
// the options and the custom viewports, and the simulator files are written from them in a fixed order (monitor
// setup, monitor data, backups, options.lua, the loading line in Export.lua, the F/A-18C right display script,
// then the kneeboard's dedicated viewport or the original ViewportHandling.lua).
//
// Every other file follows the monitor setup, so when the monitor setup cannot be written nothing else is
// changed. After that a problem stops only what depends on it: a file whose ".org" backup could not be made is
// not edited (it could not be put back at exit); the loading line is added only when options.lua was written or
// there is none yet, so the simulator never loads the export script over a half-applied setup; the cockpit
// scripts follow the monitor setup whatever happened in the Saved Games folder. Each problem is named by its path.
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

// What went wrong, each list in the order the files were tried; all empty when all went well.
struct ApplyOutcome {
  // Files that were not there to change; a Saved Games folder that is not a simulator user folder is named
  // itself (options.lua and Export.lua in it are then left alone).
  std::vector<std::string> notFound;
  // Files that are there but could not be written (or not read as the edit needs them); the old files are whole.
  std::vector<std::string> notWritten;
  // ".org" backups that could not be made; the files they would keep were left unedited.
  std::vector<std::string> backupsNotMade;
  // Whether the apply put the loading line into Export.lua (or found it there).
  bool exportLineEnabled = false;
  bool Succeeded() const { return notFound.empty() && notWritten.empty() && backupsNotMade.empty(); }
  // Something could not be written (as opposed to files that were only not found).
  bool AnythingNotWritten() const { return !notWritten.empty() || !backupsNotMade.empty(); }
};

// The string-table texts of the three kinds of problem; "%s" in each stands for its paths, one a line.
struct ApplyMessageTexts {
  std::string notWritten;
  std::string backupsNotMade;
  std::string notFound;
};

// Every installation of the list, in its order (the records never move while the program runs).
std::vector<CDCSInstallation*> InstallationsOf(CDCSFrameAndPosition& frame);

// The installed-games row's item data for these options: MFCD 1 flag + 2 x MFCD 2 flag.
int MfcdItemData(const MonitorOptionsBlock& options);

// Copies the result into the installation, then writes its simulator files.
ApplyOutcome ApplyExportSettings(CDCSInstallation& installation, const ExportSettingsResult& result);

// The message that tells the user what went wrong: one paragraph for each kind of problem that occurred (files
// not written, backups not made, files not found, in that order), separated by an empty line. Empty when the
// outcome has no problem.
std::string ApplyProblemsMessage(const ApplyOutcome& outcome, const ApplyMessageTexts& texts);

}  // namespace kestrune
