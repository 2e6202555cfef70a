#pragma once
// Test stand-ins for the installation code's platform seams: an in-memory registry, a fixed Saved Games root,
// the program's resources read from the source tree, a fixed monitor list and scripted prompts.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simsetup/filesystem_std.h"
#include "simsetup/frame_and_position.h"
#include "simsetup/platform_services.h"
#include "simsetup/registry.h"
#ifdef KESTRUNE_TEST_WIN32_FILESYSTEM
#include "simsetup/filesystem_win32.h"
#endif

namespace kestrune::testing {

// The file system the tests run on: Win32 files in the Windows build, std::filesystem natively.
inline std::unique_ptr<IFileSystem> MakeTestFileSystem() {
#ifdef KESTRUNE_TEST_WIN32_FILESYSTEM
  return CreateWin32FileSystem();
#else
  return CreateStdFileSystem();
#endif
}

class FakeRegistry final : public IRegistry {
 public:
  using Values = std::vector<RegistryStringValue>;

  // Makes the key and every key above it.
  void AddKey(RegistryHive hive, const std::string& path) {
    for (size_t end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1)) {
      keys_[Name(hive, path.substr(0, end))];
    }
    keys_[Name(hive, path)];
  }
  void SetValue(RegistryHive hive, const std::string& path, const std::string& name,
                std::optional<std::string> text) {
    AddKey(hive, path);
    Values& values = keys_[Name(hive, path)];
    for (RegistryStringValue& value : values) {
      if (value.name == name) {
        value.text = std::move(text);
        return;
      }
    }
    values.push_back({name, std::move(text)});
  }
  const Values* KeyValues(RegistryHive hive, const std::string& path) const {
    const auto it = keys_.find(Name(hive, path));
    return it == keys_.end() ? nullptr : &it->second;
  }

  std::optional<std::vector<std::string>> ListSubKeys(RegistryHive hive, const std::string& path) override {
    const std::string prefix = Name(hive, path) + "\\";
    if (keys_.count(Name(hive, path)) == 0) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& [name, values] : keys_) {
      if (name.compare(0, prefix.size(), prefix) == 0 && name.find('\\', prefix.size()) == std::string::npos) {
        names.push_back(name.substr(prefix.size()));
      }
    }
    return names;
  }
  std::optional<std::string> ReadString(RegistryHive hive, const std::string& path, const std::string& name) override {
    const Values* values = KeyValues(hive, path);
    if (values == nullptr) return std::nullopt;
    for (const RegistryStringValue& value : *values) {
      if (value.name == name) return value.text;
    }
    return std::nullopt;
  }
  std::optional<Values> ListValues(RegistryHive hive, const std::string& path) override {
    const Values* values = KeyValues(hive, path);
    if (values == nullptr) return std::nullopt;
    return *values;
  }
  bool WriteString(RegistryHive hive, const std::string& path, const std::string& name,
                   const std::string& text) override {
    if (failWrites) return false;
    SetValue(hive, path, name, text);
    return true;
  }
  bool DeleteValue(RegistryHive hive, const std::string& path, const std::string& name) override {
    const auto it = keys_.find(Name(hive, path));
    if (it == keys_.end()) return false;
    auto& values = it->second;
    const auto found = std::find_if(values.begin(), values.end(), [&](const auto& value) { return value.name == name; });
    if (found == values.end()) return false;
    values.erase(found);
    return true;
  }

  bool failWrites = false;

 private:
  static std::string Name(RegistryHive hive, const std::string& path) {
    return (hive == RegistryHive::kLocalMachine ? "HKLM\\" : "HKCU\\") + path;
  }
  std::map<std::string, Values> keys_;
};

class FakeKnownFolders final : public IKnownFolders {
 public:
  std::string GetSavedGamesRoot() override { return root; }
  std::string root;
};

inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(KESTRUNE_SOURCE_DIR) / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The resources the program carries, read from the files that resources/simfiles.rc compiles in.
class SourceTreeResources final : public IProgramResources {
 public:
  std::optional<std::string> LoadRcData(int id) const override {
    if (missing) return std::nullopt;
    if (id == kExportScriptResourceId) return ReadSourceFile("resources/export/PLINTARA.lua");
    if (id == kDefaultOptionsResourceId) return ReadSourceFile("resources/default_options.lua");
    return std::nullopt;
  }
  bool missing = false;
};

class FakeMonitorList final : public IMonitorList {
 public:
  std::vector<MonitorRecord> EnumerateMonitors() override { return monitors; }
  std::vector<MonitorRecord> monitors;
};

inline MonitorRecord Monitor(IntRect rect, bool primary) {
  MonitorRecord record;
  record.monitor = rect;
  record.workArea = rect;
  record.primary = primary ? 1 : 0;
  record.flags = primary ? 1u : 0u;
  return record;
}

class ScriptedPrompts final : public IInstallationPrompts {
 public:
  std::optional<std::string> PickSimulatorExecutable() override { return pickedFile; }
  void ShowInstallationAdded() override { ++addedShown; }
  std::optional<int> PickInstallation() override {
    ++pickerShown;
    return pickedInstallation;
  }
  bool ConfirmRestoreOriginalOptions() override {
    ++questionShown;
    return confirm;
  }

  std::optional<std::string> pickedFile;
  std::optional<int> pickedInstallation;
  bool confirm = true;
  int addedShown = 0;
  int pickerShown = 0;
  int questionShown = 0;
};

// Every seam at once, with the frame-and-position list over them.
struct SimPlatform {
  std::unique_ptr<IFileSystem> files = MakeTestFileSystem();
  FakeRegistry registry;
  FakeKnownFolders knownFolders;
  SourceTreeResources resources;
  FakeMonitorList monitors;
  uint32_t seconds = 1700000000;

  SimPlatform() { monitors.monitors = {Monitor({0, 0, 1920, 1080}, true)}; }

  SimSetupPlatform Services() {
    return {*files, registry, knownFolders, resources, monitors, [this] { return seconds; }};
  }
};

}  // namespace kestrune::testing
