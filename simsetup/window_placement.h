#pragma once
// The simulator's window kept without a caption and exactly on the installation's simulator area.
//
// Once a second the main window runs KeepGameWindowPlaced: a simulator window with a caption loses it while its
// picture stays where it was on the screen, and a caption-less one is moved onto the simulator area. The frame
// sizes taken away are kept in the profile section CAPTION_LESS, so the caption can be put back at exit, also by a
// later run. The arithmetic is here and portable; the window calls go through IGameWindowSystem, whose Win32
// implementation is window_placement_win32.h.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simsetup/float_rect.h"

namespace kestrune {

// A top-level window's handle as a number; 0 is no window.
using WindowId = uint64_t;

inline constexpr std::string_view kGameWindowTitle = "Digital Combat Simulator";
inline constexpr std::string_view kCaptionLessSection = "CAPTION_LESS";
// The frame sizes used when the profile has none.
inline constexpr int kDefaultSideFrame = 8;
inline constexpr int kDefaultTopFrame = 31;

// The frame that a caption removal takes away: X the side (and bottom) frame, Y the top frame with the caption.
struct CaptionFrame {
  int32_t x = kDefaultSideFrame;
  int32_t y = kDefaultTopFrame;
  friend bool operator==(const CaptionFrame&, const CaptionFrame&) = default;
};

// One move of a window: position and size in whole pixels.
struct WindowMove {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const WindowMove&, const WindowMove&) = default;
};

// X = (window width - client width) / 2 and Y = window height - client height - X, each truncated.
CaptionFrame MeasureCaptionFrame(const CFloatRect& client, const CFloatRect& window);
// Without its frame the window keeps its client area where it was: (left + X, top + Y), client width x height.
WindowMove CaptionLessMove(const CFloatRect& client, const CFloatRect& window, const CaptionFrame& frame);
// The frame put back around the window: (left - X, top - Y), (width + 2X) x (height + X + Y).
WindowMove CaptionRestoreMove(const CFloatRect& window, const CaptionFrame& frame);
// The move onto the simulator area (each side truncated); nothing when the truncated window rectangle is there.
std::optional<WindowMove> MoveOntoArea(const CFloatRect& area, const CFloatRect& window);

// A handle as the profile keeps it: unsigned 64-bit decimal.
std::string FormatWindowHandle(WindowId window);

// The window calls that placement needs.
class IGameWindowSystem {
 public:
  virtual ~IGameWindowSystem() = default;
  // The top-level window titled "Digital Combat Simulator"; 0 when there is none.
  virtual WindowId FindGameWindow() = 0;
  virtual bool GetWindowRectF(WindowId window, CFloatRect& rect) = 0;
  // The client rectangle, origin (0, 0).
  virtual bool GetClientRectF(WindowId window, CFloatRect& rect) = 0;
  // Either bit of WS_CAPTION (WS_BORDER, WS_DLGFRAME).
  virtual bool HasCaption(WindowId window) = 0;
  // A WM_PAINT sent with abort-if-hung came back within 500 ms.
  virtual bool IsWindowResponsive(WindowId window) = 0;
  // Sets or clears both bits of WS_CAPTION.
  virtual void SetCaptionStyle(WindowId window, bool caption) = 0;
  // One SetWindowPos to the top with SWP_FRAMECHANGED | SWP_NOREDRAW.
  virtual void MoveWindow(WindowId window, const WindowMove& move) = 0;
};

// The per-user profile, one section and value name at a time.
class IProfileStore {
 public:
  virtual ~IProfileStore() = default;
  virtual std::string GetString(std::string_view section, std::string_view name, std::string_view fallback) = 0;
  virtual bool WriteString(std::string_view section, std::string_view name, std::string_view value) = 0;
  virtual int GetInt(std::string_view section, std::string_view name, int fallback) = 0;
  virtual bool WriteInt(std::string_view section, std::string_view name, int value) = 0;
};

// An installation as the placement step sees it.
struct PlacementCandidate {
  std::string executablePath;
  CFloatRect simulatorArea;                    // desktop coordinates
  std::function<bool()> loadingLinePresent;    // read only when the choice needs it
};

// The installation whose simulator area the window goes to: the only one; with more, the first whose executable
// is the running "dcs.exe" (ignoring case) and whose Export.lua loads the script; nothing otherwise.
std::optional<size_t> ChoosePlacementInstallation(const std::vector<PlacementCandidate>& installations,
                                                  const std::function<std::string()>& runningSimulatorPath);

class CGameWindowPlacement {
 public:
  CGameWindowPlacement(IGameWindowSystem& windows, IProfileStore& profile) : windows_(windows), profile_(profile) {}

  // Remembers the frame in CAPTION_LESS, removes the caption and keeps the client area in place.
  void RemoveCaption(WindowId window, const CFloatRect& client, const CFloatRect& windowRect);
  // Puts the caption back when CAPTION_LESS\HWND names this window; the client rectangle is not read.
  void RestoreCaption(WindowId window, const CFloatRect& client, const CFloatRect& windowRect);
  // The once-a-second step: the window found at start (`windowAtStart`) is never touched. Always 0.
  int KeepGameWindowPlaced(WindowId windowAtStart, const std::vector<PlacementCandidate>& installations,
                           const std::function<std::string()>& runningSimulatorPath);
  // At the main window's destruction: a caption-less simulator window that answers and whose rectangles can be
  // read gets its caption back (when this server removed it).
  void RestoreAtExit();

 private:
  IGameWindowSystem& windows_;
  IProfileStore& profile_;
};

}  // namespace kestrune
