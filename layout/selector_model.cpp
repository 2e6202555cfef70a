#include "layout/selector_model.h"

namespace kestrune {

std::string_view InstallationKindName(InstallationKind kind) {
  switch (kind) {
    case InstallationKind::kSteam:
      return "Steam";
    case InstallationKind::kAdded:
      return "Manual";
    default:
      return "DCS World";
  }
}

std::array<std::string, 3> SelectorRowTexts(const CDCSInstallation& installation) {
  return {std::string(InstallationKindName(installation.kind)), installation.variantFolder,
          installation.installFolder};
}

void SelectorState::Filled(int rowCount) {
  if (rowCount <= 0) return;
  result_ = 0;
  okEnabled_ = true;
}

void SelectorState::ItemChanged(int item, bool selected) {
  result_ = item;
  okEnabled_ = selected;
}

}  // namespace kestrune
