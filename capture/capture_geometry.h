#pragma once
// The pixel arithmetic of the desktop capture: which parts of the capture regions lie on a monitor output, the
// copy of an output's frame into the composite picture by the output's rotation, the cut of the MFCD area into
// its two halves, and the conversion of 32-bit pixels into the 16-bit (5 bits a colour) region images.
//
// Everything here works on plain memory, so the copy rules are tested on synthetic surfaces; the Win32 capture
// only hands over the mapped surface and the composite's bits.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "simsetup/float_rect.h"

namespace kestrune {

// One non-empty intersection of a capture region with an output, in desktop coordinates.
struct CapturePart {
  int region = 0;  // index of the region it was cut from
  IntRect rect;
  friend bool operator==(const CapturePart&, const CapturePart&) = default;
};

inline int32_t RectWidth(const IntRect& r) { return r.right - r.left; }
inline int32_t RectHeight(const IntRect& r) { return r.bottom - r.top; }
inline bool IsRectEmpty(const IntRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The overlap of a and b; an empty rectangle (all zero) when they do not overlap or only touch.
IntRect IntersectRects(const IntRect& a, const IntRect& b);
// The smallest rectangle that holds both; an empty one counts as nothing.
IntRect UnionRects(const IntRect& a, const IntRect& b);

// The non-empty intersections of every region with an output's desktop rectangle, in region order.
std::vector<CapturePart> PartsOnOutput(const std::vector<IntRect>& regions, const IntRect& output);

// The rotation of a monitor output as the display system numbers it.
enum class OutputRotation : int {
  kUnspecified = 0,
  kIdentity = 1,
  kRotate90 = 2,
  kRotate180 = 3,
  kRotate270 = 4,
};

// A mapped 32-bit surface: `pitch` bytes a row, `width` x `height` pixels of its own (before rotation).
struct SurfaceView {
  const uint8_t* bits = nullptr;
  size_t pitch = 0;
  int width = 0;
  int height = 0;
};

// The composite picture: 32-bit pixels, top-down, `width` pixels a row with no padding.
struct CompositeView {
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
};

// Copies an output of w x h desktop pixels, shown with `rotation`, into the composite at (ox, oy) so the composite
// shows it as the desktop does. Pixels whose target lies outside the composite are not written; an unspecified
// or unknown rotation, or a surface too small for the output, copies nothing. Returns the pixels written.
size_t CopyRotatedFrame(const SurfaceView& source, OutputRotation rotation, int w, int h, const CompositeView& target,
                        int ox, int oy);

// The two capture regions of an MFCD area in desktop coordinates: the area truncated to whole pixels, cut at its
// truncated centre into a left and a right half when it is wider than high, otherwise (a square too) into an
// upper and a lower half. First MFCD 1 (region 0), then MFCD 2 (region 1).
std::pair<IntRect, IntRect> SplitCaptureArea(const CFloatRect& area);

// A 16-bit region image: 5 bits a colour (x1r5g5b5), `width` pixels a row, rows padded to 4 bytes, top-down.
struct Rgb555Image {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // stride() pixels a row
  int stride() const { return (width + 1) & ~1; }
};

// Converts one 32-bit (x8r8g8b8) pixel to x1r5g5b5 by dropping the low three bits of each colour, as a GDI blit
// into a 16-bit bitmap does.
inline uint16_t ToRgb555(uint32_t pixel) {
  return static_cast<uint16_t>(((pixel >> 9) & 0x7C00u) | ((pixel >> 6) & 0x03E0u) | ((pixel >> 3) & 0x001Fu));
}

// Copies a rectangle of the composite into an image at (x, y), converting each pixel; the rectangle is clipped to
// both pictures. The portable twin of the blit that fills the region images.
void ConvertToRgb555(const CompositeView& composite, const IntRect& from, Rgb555Image& image, int x, int y);

}  // namespace kestrune
