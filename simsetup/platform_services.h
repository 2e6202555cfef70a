#pragma once
// The small platform services that the installation code uses besides the file system and the registry: the
// user's Saved Games folder, the program's own RCDATA resources and the desktop's monitors (monitor_record.h).
// Each has a Win32 implementation (platform_win32.h) and a fake in the tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simsetup/monitor_record.h"

namespace kestrune {

class IKnownFolders {
 public:
  virtual ~IKnownFolders() = default;
  // The current user's Saved Games folder (FOLDERID_SavedGames) without a trailing separator; empty when the
  // system cannot give it.
  virtual std::string GetSavedGamesRoot() = 0;
};

// RCDATA resources that the program carries.
inline constexpr int kExportScriptResourceId = 138;   // the export script PLINTARA.lua
inline constexpr int kDefaultOptionsResourceId = 170;  // the simulator's default options.lua

class IProgramResources {
 public:
  virtual ~IProgramResources() = default;
  // The bytes of RCDATA resource `id`; nothing when the program does not carry it.
  virtual std::optional<std::string> LoadRcData(int id) const = 0;
};

}  // namespace kestrune
