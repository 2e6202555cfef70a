#include "simsetup/monitor_list_win32.h"

#include <windows.h>

#include "base/text_convert.h"
#include "ui/dpi.h"

namespace kestrune {
namespace {

struct Enumeration {
  std::vector<MonitorRecord>* list;
  MonitorScale scale;
};

IntRect ToIntRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

BOOL CALLBACK EnumMonitorProc(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  const auto& enumeration = *reinterpret_cast<const Enumeration*>(data);
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  MonitorRecord record;
  if (::GetMonitorInfoW(monitor, &info)) {
    record.monitor = ToIntRect(info.rcMonitor);
    record.workArea = ToIntRect(info.rcWork);
    record.flags = info.dwFlags;
    record.deviceName = Narrow(info.szDevice);
    record.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 1 : 0;
  }
  if (enumeration.scale == MonitorScale::kFill) record.scalePercent = ui::GetMonitorScalePercent(monitor);
  enumeration.list->push_back(std::move(record));
  return TRUE;
}

}  // namespace

std::vector<MonitorRecord> EnumerateDisplayMonitors(MonitorScale scale) {
  std::vector<MonitorRecord> list;
  Enumeration enumeration{&list, scale};
  ::EnumDisplayMonitors(nullptr, nullptr, EnumMonitorProc, reinterpret_cast<LPARAM>(&enumeration));
  for (size_t i = 0; i < list.size(); ++i) list[i].index = static_cast<int>(i);
  return list;
}

}  // namespace kestrune
