#pragma once
// The geometry of the monitor picture: the desktop's monitors fitted into the picture's drawing rectangle,
// centred, with the conversions between desktop pixels and picture (canvas) pixels, the bezel's tile placement
// and the looks of a monitor. The window (monitor_picture_win32.h) only draws what this decides.
//
// Three coordinate systems meet here: desktop coordinates (pixels of the virtual desktop, as in rcMonitor),
// canvas coordinates (pixels of the picture bitmap) and client coordinates (pixels of the window's client area).
// The picture is drawn at the drawing rectangle's origin (10, 10), so client = canvas + 10 on both axes.
#include <cstdint>
#include <vector>

#include "simsetup/float_rect.h"
#include "simsetup/monitor_record.h"

namespace kestrune {

inline constexpr int kPictureMargin = 10;     // the unpainted border around the picture, client pixels
inline constexpr int kLeastPictureWindow = 100;  // a smaller window still gets a drawing rectangle of 80 x 80
inline constexpr int kBezelTileSize = 14;     // the frame bitmaps are 3 x 3 tiles of 14 x 14

// How DrawMonitors draws: each monitor in its own look, or all in full in one look.
enum class DrawingMode : int { kOwnLook = 0, kSelectedLook = 1, kUnselectedLook = 2 };

struct Rgba {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// What a drawing pass draws of one monitor.
struct MonitorLook {
  bool full = true;            // false: only a dashed outline in kHiddenOutline
  bool selectedBezel = true;   // frame bitmap [1] (dark) or [0] (light)
  Rgba badgePen;
  Rgba badgeOuter;
  Rgba badgeInner;
  friend bool operator==(const MonitorLook&, const MonitorLook&) = default;
};

inline constexpr Rgba kHiddenOutline{104, 126, 174, 64};
inline constexpr Rgba kPrimaryLabelColor{0, 0, 0, 128};         // "PRIMARY MONITOR" on the picture
inline constexpr Rgba kPrimaryLabelOverlayColor{128, 128, 128, 128};  // the same over the canvas's areas
inline constexpr char kPrimaryMonitorText[] = "PRIMARY MONITOR";

MonitorLook LookOf(const MonitorRecord& record, DrawingMode mode);
// The badge number's colour on the picture, and over the canvas's areas (DrawMonitorLabels).
Rgba NumberColor(const MonitorRecord& record);
Rgba OverlayNumberColor(const MonitorRecord& record);

// The round badge's 32 x 32 square near the bottom-right corner of a monitor's canvas rectangle.
CFloatRect BadgeSquare(const CFloatRect& monitor);
// The box the badge's number is centred in: 32 x 32 one pixel right of and below the badge's corner.
CFloatRect BadgeNumberBox(const CFloatRect& badge);
// The box "PRIMARY MONITOR" is left-aligned and vertically centred in.
CFloatRect PrimaryLabelBox(const CFloatRect& monitor);

// One 14 x 14 tile of the bezel: where it comes from in the frame bitmap and where it goes in the picture.
struct BezelTile {
  int sourceX = 0;
  int sourceY = 0;
  int x = 0;
  int y = 0;
  friend bool operator==(const BezelTile&, const BezelTile&) = default;
};

// The tiles of a monitor's bezel, column by column: corners exactly in the rectangle's corners, edges repeated
// along the sides, the centre tile everywhere inside; the last column and row overlap their neighbours. A monitor
// narrower (lower) than one tile gets only its left column (top row).
std::vector<BezelTile> PlaceBezelTiles(const CFloatRect& monitor);

class MonitorPicture {
 public:
  MonitorPicture() = default;
  explicit MonitorPicture(std::vector<MonitorRecord> monitors) : monitors_(std::move(monitors)) {}

  // The drawing rectangle of a window created at `window` (parent coordinates): a window narrower or lower than
  // 100 is taken as 100 there (the caller's rectangle is changed, the window keeps its size); then the rectangle
  // moved to (0, 0) and deflated by 10.
  void SetCreatedRect(CFloatRect& window);
  // The drawing rectangle after a resize to cx x cy client pixels, each taken as at least 100.
  void Resize(int cx, int cy);

  // One drawing pass: the bounding box of all monitors (always holding the desktop origin), the scale that fits
  // it into the drawing rectangle, the offsets that centre it, and each record's canvas rectangle and index.
  // A box of zero width or height (no monitors, or only empty ones at the origin) changes nothing and gives
  // false: the picture is then background only, and the last scale, offsets and bounds stay.
  bool Layout();

  // Desktop to canvas coordinates, in place.
  void MonitorToClient(CFloatRect& rect) const;
  // Client to desktop coordinates, in place (first moved by (-10, -10) from client to canvas coordinates).
  void ClientToMonitor(CFloatRect& rect) const;

  int GetMonitorCount() const { return static_cast<int>(monitors_.size()); }
  // The record at index; an index out of range gives the first record, and an empty list gives null.
  MonitorRecord* GetMonitor(int index);
  const MonitorRecord* GetMonitor(int index) const;
  // The record's selected look := value; an index out of range does nothing.
  void SetMonitorSelected(int index, int value);
  // The first monitor, in list order, whose canvas rectangle holds the canvas point; null when none does.
  const MonitorRecord* MonitorAt(const IntPoint& canvasPoint) const;

  std::vector<MonitorRecord>& Monitors() { return monitors_; }
  const std::vector<MonitorRecord>& Monitors() const { return monitors_; }
  const CFloatRect& DrawingRect() const { return drawing_; }
  int DrawingWidth() const { return TruncateToInt(drawing_.Width()); }
  int DrawingHeight() const { return TruncateToInt(drawing_.Height()); }
  double Scale() const { return scale_; }
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }
  const CFloatRect& DesktopBounds() const { return desktopBounds_; }

 private:
  std::vector<MonitorRecord> monitors_;
  CFloatRect drawing_;
  // One canvas pixel per desktop pixel until the first drawing pass, so that a conversion before it never
  // divides by zero.
  double scale_ = 1.0;
  int offsetX_ = 0;
  int offsetY_ = 0;
  CFloatRect desktopBounds_;
};

}  // namespace kestrune
