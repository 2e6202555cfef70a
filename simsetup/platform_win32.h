#pragma once
// The Win32 implementations of the installation code's platform services: the registry, the Saved Games known
// folder, the program's RCDATA resources and the display monitors.
#include <memory>

#include "simsetup/platform_services.h"
#include "simsetup/registry.h"

namespace kestrune {

std::unique_ptr<IRegistry> CreateWin32Registry();
std::unique_ptr<IKnownFolders> CreateWin32KnownFolders();
// Resources of the running program's own module.
std::unique_ptr<IProgramResources> CreateWin32ProgramResources();
std::unique_ptr<IMonitorList> CreateWin32MonitorList();

}  // namespace kestrune
