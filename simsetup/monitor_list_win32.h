#pragma once
// The one enumeration of the desktop's monitors. The frame-and-position list takes it without the scale; the
// monitor picture takes it with each monitor's DPI scale.
#include <vector>

#include "simsetup/monitor_record.h"

namespace kestrune {

enum class MonitorScale { kLeaveOut, kFill };

// Every monitor in the system's enumeration order: rectangle, work area, flags, device name and primary mark from
// GetMonitorInfoW (a monitor whose information cannot be read keeps zeroed fields), list mark 0, selected look 1,
// visible 1, index := position, and with kFill the scale percent.
std::vector<MonitorRecord> EnumerateDisplayMonitors(MonitorScale scale);

}  // namespace kestrune
