#include "ui/dpi.h"

#include <shellscalingapi.h>

namespace kestrune::ui {

UINT MonitorDpi(HMONITOR monitor) {
  UINT x = 0;
  UINT y = 0;
  if (monitor == nullptr || ::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) != S_OK || x == 0) return 96;
  return x;
}

int MonitorScalePercent(HMONITOR monitor) {
  return static_cast<int>(static_cast<double>(MonitorDpi(monitor)) / 96.0 * 100.0 + 0.5);
}

int PrimaryMonitorScalePercent() {
  const HMONITOR primary = ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
  return primary ? MonitorScalePercent(primary) : 100;
}

UINT WindowDpi(HWND hwnd) { return MonitorDpi(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST)); }

}  // namespace kestrune::ui
