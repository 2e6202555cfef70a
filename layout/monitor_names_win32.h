#pragma once
// The friendly name of a monitor ("DELL U2719D") from the display-configuration functions.
#include <string>

namespace kestrune {

// name: in, a monitor's GDI device name (szDevice, e.g. "\\.\DISPLAY1"); out, its friendly name when one is
// found. True when found; on false the name is left as it was. Every array is freed on every path.
bool GetMonitorFriendlyName(std::string& name);

}  // namespace kestrune
