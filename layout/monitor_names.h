#pragma once
// The friendly name of a monitor, found from what the display functions report: the monitor devices of every
// display adapter (device name and device id) and the active display targets (device path and friendly name).
// The Win32 half (monitor_names_win32.h) gathers both lists; the matching lives here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// One monitor device of a display adapter: DeviceName "\\.\DISPLAY1\Monitor0", DeviceID
// "MONITOR\DEL4058\{4d36e96e-e325-11ce-bfc1-08002be10318}\0001".
struct DisplayMonitorDevice {
  std::string deviceName;
  std::string deviceId;
};

// One active display target: its monitor device path holds the monitor's hardware id.
struct DisplayTarget {
  std::string devicePath;
  std::string friendlyName;
};

// The seven characters after the 8-character class prefix "MONITOR\" of a monitor device id; none when the id is
// too short to hold them.
std::optional<std::string> MonitorHardwareId(std::string_view deviceId);

// True when a monitor device belongs to the GDI display device: its name is the display's name followed by "\"
// (so "\\.\DISPLAY1" does not claim the monitors of "\\.\DISPLAY10").
bool IsMonitorOfDisplay(std::string_view monitorDeviceName, std::string_view displayDeviceName);

// The friendly name of the display device: the hardware id of its first monitor device (whose id is long enough),
// then the first target, in order, whose device path holds that id. None when any step finds nothing.
std::optional<std::string> FindMonitorFriendlyName(std::string_view displayDeviceName,
                                                   const std::vector<DisplayMonitorDevice>& monitors,
                                                   const std::vector<DisplayTarget>& targets);

}  // namespace kestrune
