#pragma once
// Per-monitor DPI: the program declares per-monitor awareness in its manifest, so these are real pixels.
#include <windows.h>

namespace kestrune::ui {

// The effective DPI of a monitor; 96 when it cannot be read.
UINT MonitorDpi(HMONITOR monitor);
// A monitor's scale in percent: effective DPI / 96 x 100, plus 0.5, truncated.
int MonitorScalePercent(HMONITOR monitor);
// The primary monitor's scale in percent; 100 when there is no primary monitor.
int PrimaryMonitorScalePercent();
// The DPI of the monitor a window is on.
UINT WindowDpi(HWND hwnd);

}  // namespace kestrune::ui
