#pragma once
// Per-monitor DPI: the program declares per-monitor awareness in its manifest, so these are real pixels.
#include <windows.h>

#include "ui/dpi_percent.h"

namespace kestrune::ui {

// The effective DPI of a monitor; 96 when it cannot be read.
UINT MonitorDpi(HMONITOR monitor);
// A monitor's scale in percent (ScalePercentOfDpi of its effective horizontal DPI); 100 when the DPI cannot be
// read.
int GetMonitorScalePercent(HMONITOR monitor);
// The scale of the monitor that the system marks primary; 100 when no monitor is marked primary.
int GetPrimaryMonitorScalePercent();
// The DPI of the monitor a window is on.
UINT WindowDpi(HWND hwnd);

}  // namespace kestrune::ui
