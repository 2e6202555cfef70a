#include "layout/setup_dialog_model.h"

#include "base/number_format.h"

namespace kestrune {

std::string FormatPanelRect(const CFloatRect& rect) {
  return "(" + FormatFixed(rect.left, 0) + ", " + FormatFixed(rect.top, 0) + ") - (" + FormatFixed(rect.Width(), 0) +
         " X " + FormatFixed(rect.Height(), 0) + ")";
}

std::array<CFloatRect, 2> SplitMfcdRows(const CFloatRect& mfcdDesktop) {
  const IntRect whole = mfcdDesktop.ToCRect();
  CFloatRect first = mfcdDesktop;
  CFloatRect second = mfcdDesktop;
  const int64_t width = static_cast<int64_t>(whole.right) - whole.left;
  const int64_t height = static_cast<int64_t>(whole.bottom) - whole.top;
  if (width > height) {
    const auto centreX = static_cast<float>((static_cast<int64_t>(whole.left) + whole.right) / 2);
    first.right = centreX;
    second.left = centreX;
  } else {
    const auto centreY = static_cast<float>((static_cast<int64_t>(whole.top) + whole.bottom) / 2);
    first.bottom = centreY;
    second.top = centreY;
  }
  return {first, second};
}

std::array<std::string, 5> PanelListTexts(const MonitorLayoutBlock& layout, const MonitorOptionsBlock& options) {
  const std::array<CFloatRect, 2> mfcd = SplitMfcdRows(layout.mfcdDesktop);
  return {FormatPanelRect(layout.simulatorDesktop), FormatPanelRect(layout.centerDesktop), FormatPanelRect(mfcd[0]),
          FormatPanelRect(mfcd[1]),
          options.kneeboardOn != 0 ? FormatPanelRect(options.kneeboardDesktop) : std::string(kDefaultPositionText)};
}

std::array<std::string, 4> MonitorRowTexts(const MonitorRecord& monitor, std::string_view name,
                                           std::string_view yesText, std::string_view noText) {
  const IntRect& r = monitor.monitor;
  return {FormatInt(monitor.index + 1), std::string(name) + " ( " + FormatInt(monitor.scalePercent) + " % )",
          std::string(monitor.primary != 0 ? yesText : noText),
          "(" + FormatInt(r.left) + ", " + FormatInt(r.top) + ") - (" +
              FormatInt(static_cast<int64_t>(r.right) - r.left) + " X " +
              FormatInt(static_cast<int64_t>(r.bottom) - r.top) + ")"};
}

int HelpTour::Start(bool* removeTip) {
  *removeTip = tipShown_;
  tipShown_ = false;
  step_ = 0;
  return kHelpTourFirstDelayMs;
}

HelpTourAction HelpTour::TickWith(const std::optional<CFloatRect>& region) {
  HelpTourAction action;
  action.removeTip = tipShown_;
  tipShown_ = false;
  if (!region) {
    ++step_;
    return action;  // the tour has ended: no timer
  }
  const HelpTourStep& step = kHelpTourSteps[static_cast<size_t>(step_)];
  const IntRect rect = region->ToCRect();
  if (step.orientationCorner) {
    action.pointer = {rect.left + 8, rect.top + 8};
  } else {
    action.pointer = {static_cast<int32_t>((static_cast<int64_t>(rect.left) + rect.right) / 2),
                      static_cast<int32_t>((static_cast<int64_t>(rect.top) + rect.bottom) / 2)};
  }
  action.showTip = true;
  action.tipRect = rect;
  action.tip = step.tip;
  action.nextDelayMs = kHelpTourStepDelayMs;
  tipShown_ = true;
  ++step_;
  return action;
}

}  // namespace kestrune
