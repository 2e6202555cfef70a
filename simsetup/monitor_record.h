#pragma once
// MonitorRecord: one display monitor of the virtual desktop. Two lists hold it, both in the system's enumeration
// order: the frame-and-position list of the main window (the installations' default layout is taken from its
// primary monitor) and the monitor picture's own list (the export-settings canvas). Both are filled by the same
// enumeration (monitor_list_win32.h); only the picture's list carries the scale.
#include <cstdint>
#include <string>
#include <vector>

#include "simsetup/float_rect.h"

namespace kestrune {

struct MonitorRecord {
  IntRect monitor;         // the monitor's rectangle on the virtual desktop (rcMonitor)
  IntRect workArea;
  uint32_t flags = 0;      // MONITORINFOF_PRIMARY is 1
  std::string deviceName;  // the GDI device name (szDevice), UTF-8
  int primary = 0;         // 1 for the primary monitor
  int index = 0;           // position in its list, from 0; shown to the user as index + 1
  CFloatRect canvas;       // canvas coordinates; zero until the monitor picture is drawn
  int listMark = 0;        // 1 while the monitor is the one selected in the export-settings dialog's list
  int selectedLook = 1;    // 1 the dark bezel and a coloured badge, 0 the light bezel and a grey badge
  int visible = 1;         // 1 drawn in full, 0 only as a dashed outline
  int scalePercent = 0;    // filled only in the monitor picture's own list
};

class IMonitorList {
 public:
  virtual ~IMonitorList() = default;
  // Every monitor in the system's enumeration order, numbered by index.
  virtual std::vector<MonitorRecord> EnumerateMonitors() = 0;
};

}  // namespace kestrune
