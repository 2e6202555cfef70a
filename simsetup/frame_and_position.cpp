#include "simsetup/frame_and_position.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "base/number_format.h"
#include "base/ascii_text.h"
#include "simsetup/sim_folders.h"

namespace kestrune {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The install folder of an executable path: the path less its last two components (bin and the file name).
std::optional<std::string> InstallFolderOfExecutable(std::string_view path) {
  for (int cut = 0; cut < 2; ++cut) {
    const size_t separator = path.rfind('\\');
    if (separator == std::string_view::npos) return std::nullopt;
    path = path.substr(0, separator);
  }
  return std::string(path);
}

uint32_t SystemSeconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace

CDCSFrameAndPosition::CDCSFrameAndPosition(SimSetupPlatform platform) : platform_(std::move(platform)) {
  if (!platform_.secondsNow) platform_.secondsNow = SystemSeconds;
  monitors_ = platform_.monitors.EnumerateMonitors();
  for (size_t i = 0; i < monitors_.size(); ++i) monitors_[i].index = static_cast<int>(i);
}

int CDCSFrameAndPosition::GetInstallationCount(int discover) {
  {
    std::lock_guard lock(mutex_);
    if (!installations_.empty() || discover == 0) return static_cast<int>(installations_.size());
  }
  return Discover();
}

CDCSInstallation* CDCSFrameAndPosition::GetInstallation(int index) {
  std::lock_guard lock(mutex_);
  if (index < 0 || static_cast<size_t>(index) >= installations_.size()) return nullptr;
  return installations_[static_cast<size_t>(index)].get();
}

std::vector<CDCSInstallation*> CDCSFrameAndPosition::Snapshot() const {
  std::lock_guard lock(mutex_);
  std::vector<CDCSInstallation*> list;
  for (const auto& installation : installations_) list.push_back(installation.get());
  return list;
}

// Discovery ---------------------------------------------------------------------------------------------------

std::vector<CDCSFrameAndPosition::Candidate> CDCSFrameAndPosition::ReadUninstallList() {
  std::vector<Candidate> candidates;
  IRegistry& registry = platform_.registry;
  const auto keys = registry.ListSubKeys(RegistryHive::kLocalMachine, std::string(kUninstallKey));
  if (!keys) return candidates;
  for (const std::string& name : *keys) {
    const std::string key = std::string(kUninstallKey) + "\\" + name;
    const auto publisher = registry.ReadString(RegistryHive::kLocalMachine, key, "Publisher");
    if (!publisher || !StartsWithIgnoringCase(*publisher, kSimulatorPublisher)) continue;
    const auto location = registry.ReadString(RegistryHive::kLocalMachine, key, "InstallLocation");
    if (!location) continue;
    const std::string folder = CutTrailingSeparators(*location);
    if (!IsInstallFolder(platform_.files, folder)) continue;
    const bool steam = StartsWithIgnoringCase(name, "Steam App");
    candidates.push_back({folder, steam ? InstallationKind::kSteam : InstallationKind::kUninstallList});
  }
  return candidates;
}

void CDCSFrameAndPosition::ReadManualPaths(std::vector<Candidate>& candidates) {
  IRegistry& registry = platform_.registry;
  const std::string key(kManualPathKey);
  const auto values = registry.ListValues(RegistryHive::kCurrentUser, key);
  if (!values) return;
  std::vector<std::string> stale;
  for (const RegistryStringValue& value : *values) {
    // A value that is no readable folder text is not the program's; it is skipped and left in place, and the
    // folders after it are still read.
    if (!value.text) continue;
    const std::string folder = CutTrailingSeparators(*value.text);
    if (!IsInstallFolder(platform_.files, folder)) {
      stale.push_back(value.name);
      continue;
    }
    const std::string compareKey = FolderCompareKey(folder);
    const bool listed = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& candidate) {
      return FolderCompareKey(candidate.folder) == compareKey;
    });
    if (listed) {
      stale.push_back(value.name);
      continue;
    }
    candidates.push_back({folder, InstallationKind::kAdded});
  }
  for (const std::string& name : stale) registry.DeleteValue(RegistryHive::kCurrentUser, key, name);
}

CDCSInstallation* CDCSFrameAndPosition::Append(const std::string& installFolder, InstallationKind kind,
                                               const std::string& root) {
  auto record = std::make_unique<CDCSInstallation>(platform_.files, platform_.resources);
  record->SetFolders(installFolder, GetVariantFolderName(platform_.files, installFolder), root);
  record->kind = kind;
  record->exportLinePresent = 0;
  record->ReadMonitorData();
  record->ApplyLayoutDefaults(monitors_);
  CDCSInstallation* appended = record.get();
  std::lock_guard lock(mutex_);
  installations_.push_back(std::move(record));
  return appended;
}

int CDCSFrameAndPosition::Discover() {
  std::vector<Candidate> candidates = ReadUninstallList();
  ReadManualPaths(candidates);
  if (candidates.empty()) return 0;
  const std::string root = platform_.knownFolders.GetSavedGamesRoot();
  for (const Candidate& candidate : candidates) Append(candidate.folder, candidate.kind, root);
  return static_cast<int>(Snapshot().size());
}

// Adding ------------------------------------------------------------------------------------------------------

void CDCSFrameAndPosition::RememberManualPath(const std::string& installFolder) {
  const std::string key(kManualPathKey);
  std::set<std::string> taken;
  if (const auto values = platform_.registry.ListValues(RegistryHive::kCurrentUser, key)) {
    for (const RegistryStringValue& value : *values) taken.insert(value.name);
  }
  // The value name is the time of adding in seconds; two folders added within one second get the next free
  // second, so the second never replaces the first.
  uint32_t seconds = std::max(platform_.secondsNow(), lastManualName_ + 1);
  while (taken.count(FormatInt(seconds)) != 0) ++seconds;
  lastManualName_ = seconds;
  platform_.registry.WriteString(RegistryHive::kCurrentUser, key, FormatInt(seconds), installFolder);
}

int CDCSFrameAndPosition::AddInstallation(const std::string& executablePath) {
  const auto folder = InstallFolderOfExecutable(executablePath);
  if (!folder) return 0;
  // The same test as the discovery: a folder that is no installation is never listed, and never remembered.
  if (!IsInstallFolder(platform_.files, *folder)) return 0;
  const std::string compareKey = FolderCompareKey(*folder);
  for (const CDCSInstallation* installation : Snapshot()) {
    if (FolderCompareKey(installation->installFolder) == compareKey) return 0;
  }
  Append(*folder, InstallationKind::kAdded, platform_.knownFolders.GetSavedGamesRoot());
  RememberManualPath(*folder);
  return 1;
}

int CDCSFrameAndPosition::AddInstallationOfProcess(uint32_t processId,
                                                   const std::function<std::string(uint32_t)>& imagePathOf) {
  const std::string path = imagePathOf ? imagePathOf(processId) : std::string();
  if (path.empty()) return 0;
  return AddInstallation(path);
}

bool CDCSFrameAndPosition::OnBnClickedAddPath(IInstallationPrompts& prompts, uint16_t port) {
  const auto path = prompts.PickSimulatorExecutable();
  if (!path || AddInstallation(*path) == 0) return false;
  prompts.ShowInstallationAdded();
  InstallExportScripts();
  RefreshInstalledGames(port);
  return true;
}

// Installation pass and rows ---------------------------------------------------------------------------------

int CDCSFrameAndPosition::InstallExportScripts() {
  IFileSystem& files = platform_.files;
  const std::vector<CDCSInstallation*> list = Snapshot();
  for (CDCSInstallation* installation : list) {
    if (IsSavedGamesFolder(files, installation->SavedGamesFolder())) {
      files.MakeDirectory(installation->ScriptsFolder());
      if (!files.FileExists(installation->ExportLuaPath())) files.WriteFileAtomic(installation->ExportLuaPath(), "");
      files.MakeDirectory(installation->ScriptFolder());
    }
    // A file whose original could not be kept is not edited: it could not be put back at exit.
    const std::vector<std::string> notBackedUp = installation->BackupOrRestoreFiles(1);
    const auto backedUp = [&](const std::string& path) { return CDCSInstallation::IsBackedUp(notBackedUp, path); };
    installation->SetExportLine(1);
    if (backedUp(installation->optionsPath)) {
      installation->WriteOptionsLua(installation->monitor.layout.simulatorDesktop);
    }
    installation->WriteMonitorSetupLua(installation->monitor.layout);
    if (backedUp(installation->MdiRightInitPath())) installation->UpdateMdiRightInit();
    installation->dedicatedViewportValues.clear();
    installation->AccessViewportTable(installation->dedicatedViewportValues, 0);
    if (installation->monitor.options.kneeboardOn != 0 && backedUp(installation->ViewportHandlingPath())) {
      std::vector<std::string> values = installation->KneeboardViewportValues();
      installation->AccessViewportTable(values, 1);
    }
  }
  return static_cast<int>(list.size());
}

int CDCSFrameAndPosition::RefreshInstalledGames(uint16_t port) {
  int notReady = 0;
  for (CDCSInstallation* installation : Snapshot()) {
    if (installation->InstallExportScript(port) != ExportScriptResult::kInstalled) ++notReady;
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const InstalledGameRow& candidate) {
      return candidate.variantFolder == installation->variantFolder &&
             candidate.installFolder == installation->installFolder;
    });
    if (row == rows_.end()) {
      const MonitorOptionsBlock& options = installation->monitor.options;
      rows_.push_back({installation->variantFolder, installation->installFolder, kImageScriptLoaded, 1,
                       options.mfcd2On * 2 + options.mfcd1On});
      row = std::prev(rows_.end());
    }
    installation->exportLinePresent = installation->IsExportLinePresent();
    const bool added = installation->kind == InstallationKind::kAdded;
    if (installation->exportLinePresent != 0) {
      row->image = added ? kImageScriptLoadedAdded : kImageScriptLoaded;
    } else {
      row->image = added ? kImageScriptMissingAdded : kImageScriptMissing;
    }
  }
  return notReady;
}

// Undo --------------------------------------------------------------------------------------------------------

int CDCSFrameAndPosition::RestoreInstallations() {
  const std::vector<CDCSInstallation*> list = Snapshot();
  for (CDCSInstallation* installation : list) {
    installation->SetExportLine(0);
    installation->BackupOrRestoreFiles(0);
  }
  return static_cast<int>(list.size());
}

void CDCSFrameAndPosition::RestoreOriginalOptions(IInstallationPrompts& prompts) {
  const int count = GetInstallationCount(0);
  if (count == 0) return;
  int index = 0;
  if (count >= 2) {
    const auto picked = prompts.PickInstallation();
    if (!picked) return;
    index = *picked;
  }
  CDCSInstallation* installation = GetInstallation(index);
  if (installation == nullptr || !prompts.ConfirmRestoreOriginalOptions()) return;
  installation->WriteDefaultOptionsBackup();
}

}  // namespace kestrune
