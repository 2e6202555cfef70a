#pragma once
// What the export-settings dialog shows and does, apart from its window: the texts of its monitor list and panel
// list, the split of the MFCD area into the two MFCD rows, and the steps of the F1 help tour. The window
// (setup_dialogs_win32.h) writes these texts into its list controls and runs the tour's steps on its timer.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "simsetup/float_rect.h"
#include "simsetup/monitor_data.h"
#include "simsetup/monitor_record.h"

namespace kestrune {

// String ids of the panel list's row names, row 0 to row 4.
inline constexpr std::array<int, 5> kPanelRowNameIds = {177, 178, 179, 180, 203};
// The kneeboard row while the kneeboard is off.
inline constexpr std::string_view kDefaultPositionText = "(default position)";

// "(left, top) - (width X height)" of a layout rectangle, each number rounded to a whole number.
std::string FormatPanelRect(const CFloatRect& rect);

// The MFCD area's two rows. The decision follows the area's whole-pixel rectangle: wider than high, it is cut at
// that rectangle's centre x into a left (MFCD 1) and a right part; otherwise (a square included) at its centre y
// into an upper and a lower part. Both parts keep the area's own coordinates apart from the cut.
std::array<CFloatRect, 2> SplitMfcdRows(const CFloatRect& mfcdDesktop);

// Column 1 of the panel list's five rows, from the blocks the canvas exported.
std::array<std::string, 5> PanelListTexts(const MonitorLayoutBlock& layout, const MonitorOptionsBlock& options);

// The four columns of one monitor's row: its number, its name with its scale, whether it is the primary monitor
// (the texts of strings 175 and 176, given), and its rectangle on the desktop.
std::array<std::string, 4> MonitorRowTexts(const MonitorRecord& monitor, std::string_view name,
                                           std::string_view yesText, std::string_view noText);

// The F1 help tour: the pointer goes over six of the canvas's handles one after the other, each with a balloon
// tip. F1 starts it from the first step at any time; each timer tick shows one step and arms the next tick.
struct HelpTourStep {
  int region;              // the canvas region (layout_canvas.h)
  bool orientationCorner;  // the pointer goes to the 16 x 16 square at the region's top-left corner
  std::string_view tip;
};
inline constexpr std::array<HelpTourStep, 6> kHelpTourSteps = {{
    {0, false, "Change resolution width"},
    {1, false, "Change resolution height"},
    {4, false, "Change viewport width"},
    {5, false, "Change viewport height"},
    {8, true, "Rotate MFCD"},
    {8, false, "Move MFCD"},
}};
inline constexpr int kHelpTourFirstDelayMs = 100;
inline constexpr int kHelpTourStepDelayMs = 1500;

// What one tick asks of the window, in this order: remove the shown tip, move the pointer and add the new tip,
// arm the timer again.
struct HelpTourAction {
  bool removeTip = false;
  bool showTip = false;
  IntPoint pointer;  // client coordinates of the canvas, with showTip
  IntRect tipRect;   // the tool's rectangle, with showTip
  std::string_view tip;
  std::optional<int> nextDelayMs;  // none: the tour has ended
};

class HelpTour {
 public:
  // F1: the delay before the first step. A tip still shown from a tour that was running is removed at once
  // (removeTip), so a restarted tour never leaves one behind.
  int Start(bool* removeTip);
  // Timer tick. regionRect gives a region's rectangle in the canvas's client coordinates.
  template <class RegionRect>
  HelpTourAction Tick(const RegionRect& regionRect) {
    return TickWith(step_ < static_cast<int>(kHelpTourSteps.size())
                        ? std::optional<CFloatRect>(regionRect(kHelpTourSteps[static_cast<size_t>(step_)].region))
                        : std::nullopt);
  }
  int Step() const { return step_; }
  bool TipShown() const { return tipShown_; }

 private:
  HelpTourAction TickWith(const std::optional<CFloatRect>& region);
  int step_ = 0;
  bool tipShown_ = false;
};

}  // namespace kestrune
