#pragma once
// CDCSInstallation: one simulator installation, that is its program folder together with the user folder that
// it writes under Saved Games, and every simulator file that the program reads or writes for it. The record is
// copied by value; its file operations reach the disk through the IFileSystem and the program resources given
// at construction.
//
// Every write goes through IFileSystem::WriteFileAtomic / CopyFileAtomic: a temporary file in the same folder,
// renamed over the original, so a failed write leaves the old file whole and is reported.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simsetup/filesystem.h"
#include "simsetup/float_rect.h"
#include "simsetup/monitor_data.h"
#include "simsetup/platform_services.h"

namespace kestrune {

enum class InstallationKind : int32_t {
  kUninstallList = 0,  // found in the uninstall list
  kSteam = 1,          // found in the uninstall list under a "Steam App" key
  kAdded = 2,          // added by the user or from the running simulator, or read back from ManualPath
};

enum class ExportScriptResult {
  kInstalled,       // the script file is in place with the port line written
  kNotSavedGames,   // the Saved Games folder does not qualify: nothing was written
  kWriteFailed,     // a folder, Export.lua, the script or its port line could not be written
};

// What an edit of one simulator file came to.
enum class FileEdit {
  kSaved,        // the file was changed and saved
  kUnchanged,    // the file already read as wanted, or lacked the lines the edit works on: nothing to save
  kNotFound,     // there is no such file (or it could not be read)
  kWriteFailed,  // the changed file could not be saved; the old file is whole
};

// The lines that the program manages in Export.lua.
inline constexpr std::string_view kExportLoadingLine =
    "local pllfs=require('lfs'); dofile(pllfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])";
inline constexpr std::string_view kEarlierExportLoadingLine =
    "dofile(lfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])";
inline constexpr uint16_t kDefaultScriptPort = 9100;

// The two MFCD halves of the layout's desktop MFCD area, split at its centre point: left and right halves when
// the area is wider than high, else upper and lower. Half 1 for `half` 1, half 2 for any other value.
CFloatRect SplitMfcdArea(const MonitorLayoutBlock& layout, int half);

class CDCSInstallation {
 public:
  CDCSInstallation(IFileSystem& files, const IProgramResources& resources) : files_(&files), resources_(&resources) {}

  // Sets the three folders and derives every path from them.
  void SetFolders(std::string installFolder, std::string variantFolder, std::string savedGamesRoot);

  // The user folder: Saved Games root + "\" + variant folder.
  std::string SavedGamesFolder() const;
  std::string ScriptsFolder() const;
  std::string ExportLuaPath() const;
  std::string ScriptFolder() const;
  std::string ScriptFilePath() const;
  std::string OptionsBackupPath() const;  // options.lua.org
  std::string OptionsCopyPath() const;    // options.lua.dcs
  std::string MdiRightInitPath() const;
  std::string ViewportHandlingPath() const;

  // Monitor-setup data file: read into the record (defaults where the file gives nothing), and written.
  void ReadMonitorData();
  bool WriteMonitorData();
  // Applied after ReadMonitorData: a layout without a simulator area, Center viewport or MFCD area gets the
  // primary monitor for all three and a 426 x 922 MFCD area at its top right; canvas rectangles stay zero.
  void ApplyLayoutDefaults(const std::vector<MonitorRecord>& monitors);

  // The export script and its port line (see export_script.cpp).
  ExportScriptResult InstallExportScript(uint16_t port);
  // on: the loading line becomes the first line of Export.lua (an earlier loading line is replaced); off: both
  // lines are removed. 1 when Export.lua was read (and, where it changed, written), 0 otherwise. A file holding
  // NUL bytes is not a Lua text this program may edit: 0, and it is left as it is.
  int SetExportLine(int on);
  int IsExportLinePresent();

  // mode 1: ".org" backups of options.lua and the two cockpit scripts, never overwriting one; gives the backups
  // that could not be made (a file that exists, has no backup yet and could not be copied), in that order, so
  // that their files are left unedited. Any other mode: options.lua is kept as ".dcs", then every backup is
  // copied back and deleted; that gives nothing.
  std::vector<std::string> BackupOrRestoreFiles(int mode);
  // Whether the file may be edited after a mode-1 backup that could not make `backupsNotMade`: its original is
  // kept, so it can be put back at exit.
  static bool IsBackedUp(const std::vector<std::string>& backupsNotMade, const std::string& path);
  // The program's default options.lua as options.lua.org. 1 when written.
  int WriteDefaultOptionsBackup();

  // The five graphics entries of options.lua for a simulator area in desktop coordinates. True when the file was
  // written.
  bool WriteOptionsLua(const CFloatRect& area);

  // Config\MonitorSetup\Plintara.Mon.lua from the layout; sets the use-default flags. True when written.
  bool WriteMonitorSetupLua(const MonitorLayoutBlock& layout);

  // The F/A-18C right display script follows whether an enabled custom RIGHT_MFCD exists.
  FileEdit UpdateMdiRightInit();
  // mode 0 reads the four dedicated_viewport values of ViewportHandling.lua into `values`; mode 1 writes four
  // whole-number values into the table. True when the values were read or the file written.
  bool AccessViewportTable(std::vector<std::string>& values, int mode);
  // The kneeboard rectangle relative to the simulator area: left, top, width, height as "%d" texts.
  std::vector<std::string> KneeboardViewportValues() const;

  std::string installFolder;
  std::string variantFolder;
  std::string savedGamesRoot;
  std::string executablePath;          // install folder + "\bin\DCS.exe"
  std::string optionsPath;             // Saved Games folder + "\Config\options.lua"
  std::string monitorSetupScriptPath;  // install folder + "\Config\MonitorSetup\Plintara.Mon.lua"
  std::string monitorSetupDataPath;    // install folder + "\Config\MonitorSetup\Plintara.Mon.dat"
  InstallationKind kind = InstallationKind::kUninstallList;
  int32_t exportLinePresent = 0;
  MonitorSetupData monitor;  // layout block, options block and custom viewports
  std::vector<std::string> dedicatedViewportValues;
  UseDefaultViewports useDefaults;

  IFileSystem& Files() const { return *files_; }

 private:
  bool ScriptNeedsRewrite(std::string_view resource);
  bool WritePortLine(uint16_t port);

  IFileSystem* files_;
  const IProgramResources* resources_;
};

}  // namespace kestrune
