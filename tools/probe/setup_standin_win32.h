#pragma once
// Stand-in installations for the simulator-setup windows, shared by their window tests and the screenshot pose:
// records without files behind them, laid out over this machine's primary monitor.
#include <windows.h>

#include <optional>
#include <string>

#include "simsetup/dcs_installation.h"

namespace kestrune::probe {

// Program resources that hold nothing.
class NoResources final : public IProgramResources {
 public:
  std::optional<std::string> LoadRcData(int) const override { return std::nullopt; }
};

// Names the installation and gives it the primary monitor for the simulator area and its Center viewport, the
// MFCD area at its top right, and the kneeboard off.
inline void SetUpStandIn(CDCSInstallation& installation, InstallationKind kind, const std::string& variant,
                         const std::string& folder) {
  installation.kind = kind;
  installation.variantFolder = variant;
  installation.installFolder = folder;
  const double width = ::GetSystemMetrics(SM_CXSCREEN);
  const double height = ::GetSystemMetrics(SM_CYSCREEN);
  installation.monitor.layout.simulatorDesktop.SetRect(0, 0, width, height);
  installation.monitor.layout.centerDesktop.SetRect(0, 0, width, height);
  installation.monitor.layout.mfcdDesktop.SetRect(width - 426, 0, width, 922 < height ? 922 : height);
  installation.monitor.options.kneeboardOn = 0;
}

}  // namespace kestrune::probe
