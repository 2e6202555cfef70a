#include "capture/capture_geometry.h"

#include <algorithm>
#include <cstring>

namespace kestrune {

IntRect IntersectRects(const IntRect& a, const IntRect& b) {
  const IntRect overlap{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                        std::min(a.bottom, b.bottom)};
  return IsRectEmpty(overlap) ? IntRect{} : overlap;
}

IntRect UnionRects(const IntRect& a, const IntRect& b) {
  if (IsRectEmpty(a)) return b;
  if (IsRectEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

std::vector<CapturePart> PartsOnOutput(const std::vector<IntRect>& regions, const IntRect& output) {
  std::vector<CapturePart> parts;
  for (size_t i = 0; i < regions.size(); ++i) {
    const IntRect overlap = IntersectRects(regions[i], output);
    if (!IsRectEmpty(overlap)) parts.push_back({static_cast<int>(i), overlap});
  }
  return parts;
}

namespace {

// The source pixel that lands on output pixel (x, y), as an index of 4-byte pixels with p pixels a row.
size_t SourceIndex(OutputRotation rotation, size_t p, int w, int h, int x, int y) {
  switch (rotation) {
    case OutputRotation::kRotate90: return static_cast<size_t>(y) + p * static_cast<size_t>(w - 1 - x);
    case OutputRotation::kRotate180:
      return static_cast<size_t>(w - 1 - x) + p * static_cast<size_t>(h - 1 - y);
    case OutputRotation::kRotate270: return static_cast<size_t>(h - 1 - y) + p * static_cast<size_t>(x);
    default: return static_cast<size_t>(x) + p * static_cast<size_t>(y);
  }
}

// Whether the surface holds every pixel the rotation reads: an output turned by 90 or 270 degrees arrives with
// its width and height swapped.
bool SurfaceCovers(const SurfaceView& source, OutputRotation rotation, int w, int h) {
  const bool swapped = rotation == OutputRotation::kRotate90 || rotation == OutputRotation::kRotate270;
  const int needWidth = swapped ? h : w;
  const int needHeight = swapped ? w : h;
  return source.bits != nullptr && source.width >= needWidth && source.height >= needHeight &&
         source.pitch >= static_cast<size_t>(needWidth) * 4;
}

}  // namespace

size_t CopyRotatedFrame(const SurfaceView& source, OutputRotation rotation, int w, int h, const CompositeView& target,
                        int ox, int oy) {
  if (rotation < OutputRotation::kIdentity || rotation > OutputRotation::kRotate270) return 0;
  if (w <= 0 || h <= 0 || target.bits == nullptr || !SurfaceCovers(source, rotation, w, h)) return 0;
  // Only the rows and columns that land inside the composite.
  const int xBegin = std::max(0, -ox);
  const int xEnd = std::min(w, target.width - ox);
  const int yBegin = std::max(0, -oy);
  const int yEnd = std::min(h, target.height - oy);
  if (xBegin >= xEnd || yBegin >= yEnd) return 0;

  const size_t p = source.pitch / 4;
  size_t written = 0;
  for (int y = yBegin; y < yEnd; ++y) {
    uint32_t* row = target.bits + static_cast<size_t>(oy + y) * static_cast<size_t>(target.width) +
                    static_cast<size_t>(ox);
    if (rotation == OutputRotation::kIdentity) {
      // Row by row, from byte y x pitch: the pitch need not be a whole number of pixels.
      std::memcpy(row + xBegin, source.bits + static_cast<size_t>(y) * source.pitch + static_cast<size_t>(xBegin) * 4,
                  static_cast<size_t>(xEnd - xBegin) * 4);
    } else {
      for (int x = xBegin; x < xEnd; ++x) {
        std::memcpy(row + x, source.bits + SourceIndex(rotation, p, w, h, x, y) * 4, 4);
      }
    }
    written += static_cast<size_t>(xEnd - xBegin);
  }
  return written;
}

std::pair<IntRect, IntRect> SplitCaptureArea(const CFloatRect& area) {
  IntRect first = area.ToCRect();
  IntRect second = first;
  const IntPoint centre = area.CenterPoint();
  if (area.Width() > area.Height()) {
    first.right = centre.x;
    second.left = centre.x;
  } else {
    first.bottom = centre.y;
    second.top = centre.y;
  }
  return {first, second};
}

void ConvertToRgb555(const CompositeView& composite, const IntRect& from, Rgb555Image& image, int x, int y) {
  // Clip the source to the composite, then the destination to the image, moving both together.
  IntRect source = IntersectRects(from, {0, 0, composite.width, composite.height});
  if (IsRectEmpty(source) || composite.bits == nullptr) return;
  x += source.left - from.left;
  y += source.top - from.top;
  const int left = std::max(0, -x);
  const int top = std::max(0, -y);
  const int width = std::min(RectWidth(source), image.width - x);
  const int height = std::min(RectHeight(source), image.height - y);
  if (image.pixels.size() < static_cast<size_t>(image.stride()) * static_cast<size_t>(image.height)) return;
  for (int row = top; row < height; ++row) {
    const uint32_t* in = composite.bits + static_cast<size_t>(source.top + row) * static_cast<size_t>(composite.width) +
                         static_cast<size_t>(source.left);
    uint16_t* out = image.pixels.data() + static_cast<size_t>(y + row) * static_cast<size_t>(image.stride()) +
                    static_cast<size_t>(x);
    for (int column = left; column < width; ++column) out[column] = ToRgb555(in[column]);
  }
}

}  // namespace kestrune
