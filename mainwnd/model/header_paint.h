#pragma once
// What the main window's header shows, apart from the drawing itself: the rectangles of the header, the
// export-setting gear and the five link icons, the gear's pulse, the hover state, the version line and the
// capture-rate text with its colour.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Half-open, as Windows' PtInRect: the right and bottom edges are outside.
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
  int x = 0, y = 0;
};

// The gear's fade: entry i is i/50 for i below 50, then 1 - (i-50)/50.
class PulseTable {
 public:
  static constexpr int kSize = 100;
  PulseTable();
  float At(int position) const { return values_[static_cast<size_t>(position)]; }

 private:
  std::array<float, kSize> values_{};
};

// Where the pointer is, as the cursor handling found it.
enum class HoverState : int { Elsewhere = 0, Header = 1, Gear = 2 };

// The next pulse position for one paint: one step on (wrapping at 100), held at 50 (full) over the gear and at
// 75 (half) over the header.
int NextPulsePosition(int position, HoverState hover);

// Scales of the gear's colour matrix: the pulse's alpha; while the left Control key is held, green and blue are
// 0 (the gear shows red).
struct ColorScales {
  float red = 1, green = 1, blue = 1, alpha = 1;
  bool operator==(const ColorScales&) const = default;
};
ColorScales GearColorScales(float pulseAlpha, bool controlHeld);
inline constexpr float kLinkIconAlpha = 0.9f;

class HeaderGeometry {
 public:
  static constexpr int kLinkIconCount = 5;
  static constexpr int kGearSize = 40;
  static constexpr int kGearOffset = 6;

  // rate: client rectangle of the capture-rate up-down control (1052); separator: of the line 1090.
  void Layout(const PixelRect& rateControl, const PixelRect& separator);

  const PixelRect& Header() const { return header_; }
  const PixelRect& Logo() const { return header_; }
  const PixelRect& Gear() const { return gear_; }
  // Empty until the first paint placed the icons.
  const PixelRect& LinkIcon(int k) const { return linkIcons_.at(static_cast<size_t>(k)); }
  // Where link icon k is drawn (32 x 32); the first paint also makes it the icon's hit rectangle.
  static PixelRect LinkIconDrawRect(int k);
  void PlaceLinkIcons();

  // The hover state for a client point, when an installation exists (without one the state is not changed).
  HoverState HoverAt(PixelPoint client) const;
  // The link icon under a client point.
  std::optional<int> LinkIconAt(PixelPoint client) const;
  // Where the capture-rate text goes; logoHeight is the logo bitmap's height.
  PixelRect CaptureRateTextRect(int logoHeight) const;

 private:
  PixelRect header_;
  PixelRect gear_;
  std::array<PixelRect, kLinkIconCount> linkIcons_{};
};

// OnSetCursor: what the pointer is over in the installed-games (1004) or adapter (1001) list.
enum class ListHit { Outside, NameOrAddressCell, Other };  // a row on column 0 or 1; anything else inside a list
enum class CursorShape { Default, Hand, Cell };
struct CursorDecision {
  std::optional<HoverState> hover;  // the new hover state; none leaves it as it is
  CursorShape cursor = CursorShape::Default;  // Default: the platform's handling
  bool operator==(const CursorDecision&) const = default;
};
CursorDecision DecideCursor(const HeaderGeometry& header, bool installationExists, PixelPoint client, ListHit list);

// Where the version line goes on the logo bitmap, aligned right and bottom.
PixelRect VersionTextRect(int bitmapWidth, int bitmapHeight);
// "PRODUCT 1903A, KESTRUNE v%d.%d.%d.%d, LUA SCRIPT v2.0" with the version's parts, most significant first.
std::string VersionLine(const std::array<int, 4>& version);
inline constexpr uint32_t kVersionTextColor = 0xB69871;  // RGB(0x71, 0x98, 0xB6) as a COLORREF (0x00BBGGRR)

// Captures per second above this paint the rate text red.
inline constexpr int kCaptureRateWarning = 10;
// The rate text's colour as a COLORREF: red above the warning rate, else dark grey.
uint32_t CaptureRateColor(int capturesPerSecond);
// String 146 ("... : %d") with the captures per second, followed by "(%d)" with the captures in the last second.
std::string CaptureRateText(std::string_view templ, int capturesPerSecond, int capturesLastSecond);

}  // namespace kestrune
