#pragma once
// The small platform services that the installation code uses besides the file system and the registry: the
// user's Saved Games folder, the program's own RCDATA resources and the desktop's monitors. Each has a Win32
// implementation (platform_win32.h) and a fake in the tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simsetup/float_rect.h"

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

// One display monitor of the virtual desktop, as the frame-and-position list keeps it.
struct MonitorRecord {
  IntRect monitor;         // the monitor's rectangle on the virtual desktop
  IntRect workArea;
  uint32_t flags = 0;      // MONITORINFOF_PRIMARY is 1
  std::string deviceName;  // the GDI device name, UTF-8
  int primary = 0;         // 1 for the primary monitor
  int index = 0;           // position in its list, from 0
  CFloatRect canvas;       // canvas coordinates; zero until the monitor picture is drawn
  int listMark = 0;
  int selectedLook = 1;
  int visible = 1;
  int scalePercent = 0;    // filled only in the monitor picture's own list
};

class IMonitorList {
 public:
  virtual ~IMonitorList() = default;
  // Every monitor in the system's enumeration order, numbered by index.
  virtual std::vector<MonitorRecord> EnumerateMonitors() = 0;
};

}  // namespace kestrune
