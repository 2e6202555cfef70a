#pragma once
// The adapter list for the main window while the discovery broadcaster is not part of the program: it lists the
// IPv4 adapters from the system's adapter table and opens no socket, so nothing is broadcast.
#include <memory>

#include "mainwnd/window_services.h"

namespace kestrune {

std::unique_ptr<IDiscovery> MakeAdapterListDiscovery();

}  // namespace kestrune
