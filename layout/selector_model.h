#pragma once
// The installation picker apart from its window: the texts of its tiles and when its OK button is enabled.
#include <array>
#include <string>
#include <string_view>

#include "simsetup/dcs_installation.h"

namespace kestrune {

// Column titles and widths of the picker's list: fixed English texts in both languages.
struct SelectorColumn {
  std::string_view title;
  int width;
};
inline constexpr std::array<SelectorColumn, 3> kSelectorColumns = {{
    {"Is Steam", 80},
    {"Save Games", 120},
    {"Install Path ...", 360},
}};

// The kind of an installation as the picker names it: "Steam", "Manual", any other kind "DCS World".
std::string_view InstallationKindName(InstallationKind kind);

// The three columns of an installation's tile: its kind, its variant folder and its install folder.
std::array<std::string, 3> SelectorRowTexts(const CDCSInstallation& installation);

// The picked tile and the OK button. Every change notification of the list names an item and its new state.
class SelectorState {
 public:
  // The list was filled: with rows, the first tile is selected and OK enabled.
  void Filled(int rowCount);
  void ItemChanged(int item, bool selected);
  int Result() const { return result_; }
  bool OkEnabled() const { return okEnabled_; }

 private:
  int result_ = -1;
  bool okEnabled_ = false;
};

}  // namespace kestrune
