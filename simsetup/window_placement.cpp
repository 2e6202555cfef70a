#include "simsetup/window_placement.h"

#include "base/ascii_text.h"

namespace kestrune {

CaptionFrame MeasureCaptionFrame(const CFloatRect& client, const CFloatRect& window) {
  const int32_t x = TruncateToInt((window.Width() - client.Width()) / 2.0);
  const int32_t y = TruncateToInt(window.Height() - client.Height() - x);
  return {x, y};
}

WindowMove CaptionLessMove(const CFloatRect& client, const CFloatRect& window, const CaptionFrame& frame) {
  return {TruncateToInt(static_cast<double>(window.left) + frame.x),
          TruncateToInt(static_cast<double>(window.top) + frame.y), TruncateToInt(client.Width()),
          TruncateToInt(client.Height())};
}

WindowMove CaptionRestoreMove(const CFloatRect& window, const CaptionFrame& frame) {
  return {TruncateToInt(static_cast<double>(window.left) - frame.x),
          TruncateToInt(static_cast<double>(window.top) - frame.y),
          TruncateToInt(window.Width() + 2.0 * frame.x),
          TruncateToInt(window.Height() + static_cast<double>(frame.x) + frame.y)};
}

std::optional<WindowMove> MoveOntoArea(const CFloatRect& area, const CFloatRect& window) {
  const IntRect target = area.ToCRect();
  if (target == window.ToCRect()) return std::nullopt;
  return WindowMove{target.left, target.top, target.right - target.left, target.bottom - target.top};
}

std::string FormatWindowHandle(WindowId window) { return std::to_string(window); }

std::optional<size_t> ChoosePlacementInstallation(const std::vector<PlacementCandidate>& installations,
                                                  const std::function<std::string()>& runningSimulatorPath) {
  if (installations.size() == 1) return 0;
  if (installations.empty()) return std::nullopt;
  const std::string running = runningSimulatorPath ? runningSimulatorPath() : std::string();
  if (running.empty()) return std::nullopt;
  for (size_t i = 0; i < installations.size(); ++i) {
    const PlacementCandidate& candidate = installations[i];
    if (!EqualsIgnoreAsciiCase(candidate.executablePath, running)) continue;
    if (candidate.loadingLinePresent && candidate.loadingLinePresent()) return i;
  }
  return std::nullopt;
}

void CGameWindowPlacement::RemoveCaption(WindowId window, const CFloatRect& client, const CFloatRect& windowRect) {
  if (!windows_.HasCaption(window)) {
    profile_.WriteString(kCaptionLessSection, "HWND", "0");
    return;
  }
  const CaptionFrame frame = MeasureCaptionFrame(client, windowRect);
  profile_.WriteInt(kCaptionLessSection, "X", frame.x);
  profile_.WriteInt(kCaptionLessSection, "Y", frame.y);
  profile_.WriteString(kCaptionLessSection, "HWND", FormatWindowHandle(window));
  windows_.SetCaptionStyle(window, false);
  windows_.MoveWindow(window, CaptionLessMove(client, windowRect, frame));
}

void CGameWindowPlacement::RestoreCaption(WindowId window, const CFloatRect& /*client*/,
                                          const CFloatRect& windowRect) {
  if (windows_.HasCaption(window)) {
    profile_.WriteString(kCaptionLessSection, "HWND", "0");
    return;
  }
  // Only the caption this server took away is put back.
  if (profile_.GetString(kCaptionLessSection, "HWND", "0") != FormatWindowHandle(window)) return;
  profile_.WriteString(kCaptionLessSection, "HWND", "0");
  const CaptionFrame frame{profile_.GetInt(kCaptionLessSection, "X", kDefaultSideFrame),
                           profile_.GetInt(kCaptionLessSection, "Y", kDefaultTopFrame)};
  windows_.SetCaptionStyle(window, true);
  windows_.MoveWindow(window, CaptionRestoreMove(windowRect, frame));
}

int CGameWindowPlacement::KeepGameWindowPlaced(WindowId windowAtStart,
                                               const std::vector<PlacementCandidate>& installations,
                                               const std::function<std::string()>& runningSimulatorPath) {
  const WindowId window = windows_.FindGameWindow();
  if (window == 0 || window == windowAtStart) return 0;
  CFloatRect client;
  CFloatRect windowRect;
  if (windows_.HasCaption(window)) {
    if (windows_.IsWindowResponsive(window) && windows_.GetClientRectF(window, client) &&
        windows_.GetWindowRectF(window, windowRect)) {
      RemoveCaption(window, client, windowRect);
    }
    return 0;
  }
  const auto chosen = ChoosePlacementInstallation(installations, runningSimulatorPath);
  if (!chosen) return 0;
  if (!windows_.GetClientRectF(window, client) || !windows_.GetWindowRectF(window, windowRect)) return 0;
  if (const auto move = MoveOntoArea(installations[*chosen].simulatorArea, windowRect)) {
    windows_.MoveWindow(window, *move);
  }
  return 0;
}

void CGameWindowPlacement::RestoreAtExit() {
  const WindowId window = windows_.FindGameWindow();
  if (window == 0 || windows_.HasCaption(window) || !windows_.IsWindowResponsive(window)) return;
  CFloatRect client;
  CFloatRect windowRect;
  if (!windows_.GetClientRectF(window, client) || !windows_.GetWindowRectF(window, windowRect)) return;
  RestoreCaption(window, client, windowRect);
}

}  // namespace kestrune
