#include "layout/monitor_names_win32.h"

#include <windows.h>

#include <vector>

#include "base/text_convert.h"
#include "layout/monitor_names.h"

namespace kestrune {
namespace {

// The monitor devices of every display adapter, adapters and monitors in the system's order.
std::vector<DisplayMonitorDevice> ListMonitorDevices() {
  std::vector<DisplayMonitorDevice> monitors;
  DISPLAY_DEVICEW adapter{};
  adapter.cb = sizeof adapter;
  for (DWORD i = 0; ::EnumDisplayDevicesW(nullptr, i, &adapter, 0); ++i) {
    DISPLAY_DEVICEW monitor{};
    monitor.cb = sizeof monitor;
    for (DWORD j = 0; ::EnumDisplayDevicesW(adapter.DeviceName, j, &monitor, 0); ++j) {
      monitors.push_back({Narrow(monitor.DeviceName), Narrow(monitor.DeviceID)});
      monitor = DISPLAY_DEVICEW{};
      monitor.cb = sizeof monitor;
    }
    adapter = DISPLAY_DEVICEW{};
    adapter.cb = sizeof adapter;
  }
  return monitors;
}

// The device path and friendly name of every active display target, in the order of the mode array. False when
// the display configuration cannot be read.
bool ListDisplayTargets(std::vector<DisplayTarget>& targets) {
  UINT32 pathCount = 0;
  UINT32 modeCount = 0;
  if (::GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &pathCount, &modeCount) != ERROR_SUCCESS) return false;
  std::vector<DISPLAYCONFIG_PATH_INFO> paths(pathCount);
  std::vector<DISPLAYCONFIG_MODE_INFO> modes(modeCount);
  if (::QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &pathCount, paths.data(), &modeCount, modes.data(), nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  modes.resize(modeCount);
  for (const DISPLAYCONFIG_MODE_INFO& mode : modes) {
    if (mode.infoType != DISPLAYCONFIG_MODE_INFO_TYPE_TARGET) continue;
    DISPLAYCONFIG_TARGET_DEVICE_NAME target{};
    target.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME;
    target.header.size = sizeof target;
    target.header.adapterId = mode.adapterId;
    target.header.id = mode.id;
    if (::DisplayConfigGetDeviceInfo(&target.header) != ERROR_SUCCESS) continue;
    targets.push_back({Narrow(target.monitorDevicePath), Narrow(target.monitorFriendlyDeviceName)});
  }
  return true;
}

}  // namespace

bool GetMonitorFriendlyName(std::string& name) {
  std::vector<DisplayTarget> targets;
  if (!ListDisplayTargets(targets)) return false;
  const std::optional<std::string> found = FindMonitorFriendlyName(name, ListMonitorDevices(), targets);
  if (!found) return false;
  name = *found;
  return true;
}

}  // namespace kestrune
