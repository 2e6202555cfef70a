#include "simsetup/dcs_installation.h"

#include <algorithm>
#include <cmath>

#include "base/number_format.h"
#include "base/ascii_text.h"
#include "simsetup/lua_script_option.h"
#include "simsetup/sim_folders.h"

namespace kestrune {

void CDCSInstallation::SetFolders(std::string install, std::string variant, std::string root) {
  installFolder = std::move(install);
  variantFolder = std::move(variant);
  savedGamesRoot = std::move(root);
  executablePath = JoinPath(installFolder, "bin\\DCS.exe");
  optionsPath = JoinPath(SavedGamesFolder(), "Config\\options.lua");
  monitorSetupScriptPath = JoinPath(installFolder, "Config\\MonitorSetup\\Plintara.Mon.lua");
  monitorSetupDataPath = JoinPath(installFolder, "Config\\MonitorSetup\\Plintara.Mon.dat");
}

std::string CDCSInstallation::SavedGamesFolder() const {
  // An unknown Saved Games root gives no folder at all rather than a path relative to the working folder.
  if (savedGamesRoot.empty()) return std::string();
  return JoinPath(savedGamesRoot, variantFolder);
}

std::string CDCSInstallation::ScriptsFolder() const { return JoinPath(SavedGamesFolder(), "Scripts"); }
std::string CDCSInstallation::ExportLuaPath() const { return JoinPath(ScriptsFolder(), "Export.lua"); }
std::string CDCSInstallation::ScriptFolder() const { return JoinPath(ScriptsFolder(), "PLINTARA"); }
std::string CDCSInstallation::ScriptFilePath() const { return JoinPath(ScriptFolder(), "PLINTARA.lua"); }
std::string CDCSInstallation::OptionsBackupPath() const { return optionsPath + ".org"; }
std::string CDCSInstallation::OptionsCopyPath() const { return optionsPath + ".dcs"; }

std::string CDCSInstallation::MdiRightInitPath() const {
  return JoinPath(installFolder,
                  "Mods\\aircraft\\FA-18C\\Cockpit\\Scripts\\Multipurpose_Display_Group\\MDI_IP1556A\\indicator\\"
                  "MDI_right_init.lua");
}

std::string CDCSInstallation::ViewportHandlingPath() const {
  return JoinPath(installFolder, "Scripts\\Aircrafts\\_Common\\Cockpit\\ViewportHandling.lua");
}

void CDCSInstallation::ReadMonitorData() {
  kestrune::ReadMonitorData(*files_, monitorSetupDataPath, monitor, useDefaults);
}

bool CDCSInstallation::WriteMonitorData() { return kestrune::WriteMonitorData(*files_, monitorSetupDataPath, monitor); }

void CDCSInstallation::ApplyLayoutDefaults(const std::vector<MonitorRecord>& monitors) {
  MonitorLayoutBlock& layout = monitor.layout;
  if (layout.simulatorDesktop.Width() != 0 && layout.centerDesktop.Width() != 0 && layout.mfcdDesktop.Width() != 0) {
    return;
  }
  layout = MonitorLayoutBlock{};
  const MonitorRecord* primary = nullptr;
  for (const MonitorRecord& record : monitors) {
    if (record.primary != 0) primary = &record;
  }
  if (primary == nullptr) return;
  const CFloatRect area(primary->monitor);
  layout.simulatorDesktop = area;
  layout.centerDesktop = area;
  layout.mfcdDesktop = area;
  constexpr float kDefaultMfcdWidth = 426.0f;
  constexpr float kDefaultMfcdHeight = 922.0f;
  layout.mfcdDesktop.left = layout.mfcdDesktop.right - kDefaultMfcdWidth;
  layout.mfcdDesktop.bottom = layout.mfcdDesktop.top + kDefaultMfcdHeight;
}

// Backups ----------------------------------------------------------------------------------------------------

std::vector<std::string> CDCSInstallation::BackupOrRestoreFiles(int mode) {
  const std::string cockpitScripts[] = {MdiRightInitPath(), ViewportHandlingPath()};
  if (mode == 1) {
    std::vector<std::string> failed;
    const auto backUp = [&](const std::string& path) {
      const std::string backup = path + ".org";
      if (files_->FileExists(path) && !files_->FileExists(backup) && !files_->CopyFileAtomic(path, backup, false)) {
        failed.push_back(backup);
      }
    };
    // options.lua lives in the Saved Games folder, which only a qualifying folder may have written into.
    if (IsSavedGamesFolder(*files_, SavedGamesFolder())) backUp(optionsPath);
    for (const std::string& path : cockpitScripts) backUp(path);
    return failed;
  }
  // options.lua holds the program's settings only while its backup exists; only then is it kept as ".dcs" for
  // the next run. When that copy fails, the backup stays in place so that nothing the simulator wrote is lost.
  if (files_->FileExists(OptionsBackupPath()) && files_->FileExists(optionsPath) &&
      !files_->CopyFileAtomic(optionsPath, OptionsCopyPath(), true)) {
    // keep options.lua and its backup as they are
  } else if (files_->FileExists(OptionsBackupPath()) &&
             files_->CopyFileAtomic(OptionsBackupPath(), optionsPath, true)) {
    files_->RemoveFile(OptionsBackupPath());
  }
  for (const std::string& path : cockpitScripts) {
    const std::string backup = path + ".org";
    if (files_->FileExists(backup) && files_->CopyFileAtomic(backup, path, true)) files_->RemoveFile(backup);
  }
  return {};
}

bool CDCSInstallation::IsBackedUp(const std::vector<std::string>& backupsNotMade, const std::string& path) {
  return std::find(backupsNotMade.begin(), backupsNotMade.end(), path + ".org") == backupsNotMade.end();
}

int CDCSInstallation::WriteDefaultOptionsBackup() {
  if (!IsSavedGamesFolder(*files_, SavedGamesFolder())) return 0;
  const auto bytes = resources_->LoadRcData(kDefaultOptionsResourceId);
  if (!bytes) return 0;
  return files_->WriteFileAtomic(OptionsBackupPath(), *bytes) ? 1 : 0;
}

// options.lua --------------------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kGraphics = "[\"graphics\"]";
constexpr std::string_view kMonitorSetupName = "plintara.mon";

// The top-level graphics table, when it is also the first entry of that name that a lookup meets.
const LuaOptionNode* FindGraphicsSection(const CLuaScriptOption& options) {
  const LuaOptionNode* root = options.Root();
  if (root == nullptr) return nullptr;
  const LuaOptionNode* found = FindLuaOption(root, kGraphics);
  if (found == nullptr || found->parent != root || !found->IsTable()) return nullptr;
  return found;
}

// Replaces an entry that stands directly in the graphics table; an entry found only deeper down, or not at all,
// is left alone, so nothing is ever added and no other table is changed.
bool SetGraphicsEntry(CLuaScriptOption& options, const LuaOptionNode* graphics, std::string_view name,
                      std::string_view value) {
  const LuaOptionNode* entry = FindLuaOption(graphics->child, name);
  if (entry == nullptr || entry->parent != graphics) return false;
  return options.SetValue(value, kGraphics, name);
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  for (char c : TrimAsciiBlanks(text)) {
    if (c != '"') out.push_back(ToLowerAscii(c));
  }
  return out;
}

}  // namespace

bool CDCSInstallation::WriteOptionsLua(const CFloatRect& area) {
  const double width = area.Width();
  const double height = area.Height();
  // A simulator window without a size would leave the simulator unable to start; nothing is written then.
  if (!std::isfinite(width) || !std::isfinite(height) || width < 1.0 || height < 1.0) return false;
  if (!IsSavedGamesFolder(*files_, SavedGamesFolder())) return false;

  // The copy kept at the last exit holds the settings of the runs with this program; it goes back once, at the
  // first edit of a run, so that later edits in the same run keep what the simulator wrote meanwhile.
  if (files_->FileExists(OptionsCopyPath()) && files_->CopyFileAtomic(OptionsCopyPath(), optionsPath, true)) {
    files_->RemoveFile(OptionsCopyPath());
  }

  CLuaScriptOption options(*files_);
  if (!options.Read(optionsPath)) return false;
  const LuaOptionNode* graphics = FindGraphicsSection(options);
  if (graphics == nullptr) return false;

  const std::string present = WithoutQuotes(options.GetValue(kGraphics, "[\"multiMonitorSetup\"]"));
  if (present != kMonitorSetupName) {
    SetGraphicsEntry(options, graphics, "[\"multiMonitorSetup\"]", "\"" + std::string(kMonitorSetupName) + "\"");
  }
  SetGraphicsEntry(options, graphics, "[\"width\"]", FormatFixed(width, 0));
  SetGraphicsEntry(options, graphics, "[\"height\"]", FormatFixed(height, 0));
  SetGraphicsEntry(options, graphics, "[\"aspect\"]", FormatFixed(width / height, 6));
  SetGraphicsEntry(options, graphics, "[\"fullScreen\"]", "false");
  return options.Write(std::string());
}

}  // namespace kestrune
