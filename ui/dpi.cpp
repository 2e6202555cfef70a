#include "ui/dpi.h"

#include <shellscalingapi.h>

namespace kestrune::ui {
namespace {

BOOL CALLBACK PrimaryMonitorScaleEnumProc(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
    *reinterpret_cast<int*>(data) = GetMonitorScalePercent(monitor);
  }
  return TRUE;
}

}  // namespace

UINT MonitorDpi(HMONITOR monitor) {
  UINT x = 0;
  UINT y = 0;
  if (monitor == nullptr || ::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) != S_OK || x == 0) return 96;
  return x;
}

int GetMonitorScalePercent(HMONITOR monitor) { return ScalePercentOfDpi(MonitorDpi(monitor)); }

int GetPrimaryMonitorScalePercent() {
  int percent = 100;
  ::EnumDisplayMonitors(nullptr, nullptr, PrimaryMonitorScaleEnumProc, reinterpret_cast<LPARAM>(&percent));
  return percent;
}

UINT WindowDpi(HWND hwnd) { return MonitorDpi(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST)); }

}  // namespace kestrune::ui
