#include "layout/monitor_names.h"

namespace kestrune {
namespace {

constexpr size_t kDeviceClassPrefix = 8;  // "MONITOR\"
constexpr size_t kHardwareIdLength = 7;   // e.g. "DEL4058"

}  // namespace

std::optional<std::string> MonitorHardwareId(std::string_view deviceId) {
  if (deviceId.size() < kDeviceClassPrefix + kHardwareIdLength) return std::nullopt;
  return std::string(deviceId.substr(kDeviceClassPrefix, kHardwareIdLength));
}

bool IsMonitorOfDisplay(std::string_view monitorDeviceName, std::string_view displayDeviceName) {
  if (displayDeviceName.empty() || monitorDeviceName.size() <= displayDeviceName.size()) return false;
  return monitorDeviceName.substr(0, displayDeviceName.size()) == displayDeviceName &&
         monitorDeviceName[displayDeviceName.size()] == '\\';
}

std::optional<std::string> FindMonitorFriendlyName(std::string_view displayDeviceName,
                                                   const std::vector<DisplayMonitorDevice>& monitors,
                                                   const std::vector<DisplayTarget>& targets) {
  std::optional<std::string> hardwareId;
  for (const DisplayMonitorDevice& monitor : monitors) {
    if (!IsMonitorOfDisplay(monitor.deviceName, displayDeviceName)) continue;
    hardwareId = MonitorHardwareId(monitor.deviceId);
    if (hardwareId) break;
  }
  if (!hardwareId) return std::nullopt;
  for (const DisplayTarget& target : targets) {
    if (target.devicePath.find(*hardwareId) != std::string::npos) return target.friendlyName;
  }
  return std::nullopt;
}

}  // namespace kestrune
