// The pixel arithmetic of the desktop capture: parts of regions per output, the rotation copy, the MFCD split.
#include "capture/capture_geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace kestrune {
namespace {

// A synthetic mapped surface whose pixel at (column, row) holds 0xA0000000 | row << 8 | column, with 12 bytes of
// padding at the end of each row, so a copy that takes the pitch for 4 x width reads the wrong pixels.
struct SyntheticSurface {
  SyntheticSurface(int width, int height) : width(width), height(height), pitch(static_cast<size_t>(width) * 4 + 12) {
    bytes.assign(pitch * static_cast<size_t>(height), 0xEE);
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const uint32_t value = Pixel(column, row);
        std::memcpy(bytes.data() + static_cast<size_t>(row) * pitch + static_cast<size_t>(column) * 4, &value, 4);
      }
    }
  }
  static uint32_t Pixel(int column, int row) { return 0xA0000000u | static_cast<uint32_t>(row << 8 | column); }
  SurfaceView View() const { return {bytes.data(), pitch, width, height}; }
  int width;
  int height;
  size_t pitch;
  std::vector<uint8_t> bytes;
};

constexpr uint32_t kUntouched = 0x11111111;

struct Composite {
  Composite(int width, int height) : width(width), height(height), bits(static_cast<size_t>(width * height), kUntouched) {}
  CompositeView View() { return {bits.data(), width, height}; }
  uint32_t At(int x, int y) const { return bits[static_cast<size_t>(y * width + x)]; }
  int width;
  int height;
  std::vector<uint32_t> bits;
};

using Cell = std::pair<int, int>;  // (column, row) of the source surface

struct RotationCase {
  const char* name;
  OutputRotation rotation;
  int surfaceWidth;
  int surfaceHeight;
  std::vector<std::vector<Cell>> expected;  // rows of the 3 x 2 output as the desktop shows it
};

// A 3 x 2 output at (1, 1) of a 5 x 4 composite. The expected source pixels are worked out by hand from the
// rotation table: 90 degrees reads source[y + p(w-1-x)], 180 source[(w-1-x) + p(h-1-y)], 270 source[(h-1-y) + px].
TEST(CaptureRotationCopy, EachRotationPlacesThePixelsAsTheDesktopShowsThem) {
  const std::vector<RotationCase> cases = {
      {"identity", OutputRotation::kIdentity, 3, 2, {{{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}}}},
      {"90", OutputRotation::kRotate90, 2, 3, {{{0, 2}, {0, 1}, {0, 0}}, {{1, 2}, {1, 1}, {1, 0}}}},
      {"180", OutputRotation::kRotate180, 3, 2, {{{2, 1}, {1, 1}, {0, 1}}, {{2, 0}, {1, 0}, {0, 0}}}},
      {"270", OutputRotation::kRotate270, 2, 3, {{{1, 0}, {1, 1}, {1, 2}}, {{0, 0}, {0, 1}, {0, 2}}}},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SyntheticSurface surface(c.surfaceWidth, c.surfaceHeight);
    Composite composite(5, 4);
    EXPECT_EQ(CopyRotatedFrame(surface.View(), c.rotation, 3, 2, composite.View(), 1, 1), 6u);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
        const uint32_t want = inside ? SyntheticSurface::Pixel(c.expected[y - 1][x - 1].first,
                                                               c.expected[y - 1][x - 1].second)
                                     : kUntouched;
        EXPECT_EQ(composite.At(x, y), want) << "at " << x << "," << y;
      }
    }
  }
}

TEST(CaptureRotationCopy, UnspecifiedOrUnknownRotationCopiesNothing) {
  const SyntheticSurface surface(3, 2);
  for (int rotation : {0, 5, -1}) {
    Composite composite(5, 4);
    EXPECT_EQ(CopyRotatedFrame(surface.View(), static_cast<OutputRotation>(rotation), 3, 2, composite.View(), 0, 0), 0u);
    for (uint32_t pixel : composite.bits) EXPECT_EQ(pixel, kUntouched);
  }
}

// An output that has moved since the composite was made: only the pixels that land inside are written.
TEST(CaptureRotationCopy, TargetsOutsideTheCompositeAreNotWritten) {
  const SyntheticSurface surface(3, 2);
  Composite right(5, 4);
  EXPECT_EQ(CopyRotatedFrame(surface.View(), OutputRotation::kIdentity, 3, 2, right.View(), 3, 3), 2u);
  EXPECT_EQ(right.At(3, 3), SyntheticSurface::Pixel(0, 0));
  EXPECT_EQ(right.At(4, 3), SyntheticSurface::Pixel(1, 0));
  EXPECT_EQ(right.At(2, 3), kUntouched);

  Composite left(5, 4);
  EXPECT_EQ(CopyRotatedFrame(surface.View(), OutputRotation::kRotate180, 3, 2, left.View(), -2, -1), 1u);
  EXPECT_EQ(left.At(0, 0), SyntheticSurface::Pixel(0, 0));  // output pixel (2, 1) of the turned picture

  Composite away(5, 4);
  EXPECT_EQ(CopyRotatedFrame(surface.View(), OutputRotation::kIdentity, 3, 2, away.View(), 5, 0), 0u);
  for (uint32_t pixel : away.bits) EXPECT_EQ(pixel, kUntouched);
}

TEST(CaptureRotationCopy, ASurfaceSmallerThanTheOutputCopiesNothing) {
  const SyntheticSurface surface(3, 2);
  Composite composite(5, 4);
  // A 90-degree output of 3 x 2 needs a surface 2 wide and 3 high.
  EXPECT_EQ(CopyRotatedFrame(surface.View(), OutputRotation::kRotate90, 3, 2, composite.View(), 0, 0), 0u);
  EXPECT_EQ(CopyRotatedFrame(surface.View(), OutputRotation::kIdentity, 4, 2, composite.View(), 0, 0), 0u);
}

struct PartsCase {
  const char* name;
  std::vector<IntRect> regions;
  IntRect output;
  std::vector<CapturePart> expected;
};

TEST(CaptureParts, RegionsAreCutPerOutputInRegionOrder) {
  const IntRect left{0, 0, 1920, 1080};
  const IntRect right{1920, 0, 3840, 1080};
  const std::vector<PartsCase> cases = {
      {"two regions on one monitor, first output", {{1494, 0, 1920, 461}, {1494, 461, 1920, 922}}, left,
       {{0, {1494, 0, 1920, 461}}, {1, {1494, 461, 1920, 922}}}},
      {"the same regions, the other output", {{1494, 0, 1920, 461}, {1494, 461, 1920, 922}}, right, {}},
      {"one region on each monitor, first output", {{100, 100, 526, 561}, {2000, 100, 2426, 561}}, left,
       {{0, {100, 100, 526, 561}}}},
      {"one region on each monitor, second output", {{100, 100, 526, 561}, {2000, 100, 2426, 561}}, right,
       {{1, {2000, 100, 2426, 561}}}},
      {"a region spanning both, first output", {{1700, 0, 2126, 461}, {1700, 461, 2126, 922}}, left,
       {{0, {1700, 0, 1920, 461}}, {1, {1700, 461, 1920, 922}}}},
      {"a region spanning both, second output", {{1700, 0, 2126, 461}, {1700, 461, 2126, 922}}, right,
       {{0, {1920, 0, 2126, 461}}, {1, {1920, 461, 2126, 922}}}},
      {"a region that only touches the output", {{1920, 0, 2000, 10}}, left, {}},
  };
  for (const PartsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PartsOnOutput(c.regions, c.output), c.expected);
  }
}

TEST(CaptureParts, UnionIgnoresEmptyRectangles) {
  EXPECT_EQ(UnionRects({}, {1920, 0, 3840, 1080}), (IntRect{1920, 0, 3840, 1080}));
  EXPECT_EQ(UnionRects({0, 0, 1920, 1080}, {1920, -200, 3000, 900}), (IntRect{0, -200, 3000, 1080}));
}

struct SplitCase {
  const char* name;
  CFloatRect area;
  IntRect first;
  IntRect second;
};

TEST(CaptureSplit, TheMfcdAreaIsCutIntoTwoHalves) {
  const std::vector<SplitCase> cases = {
      {"852 x 461: side by side", CFloatRect().SetRect(100, 50, 952, 511), {100, 50, 526, 511}, {526, 50, 952, 511}},
      {"426 x 922: above each other", CFloatRect().SetRect(1494, 0, 1920, 922), {1494, 0, 1920, 461},
       {1494, 461, 1920, 922}},
      {"square: above each other", CFloatRect().SetRect(10, 20, 410, 420), {10, 20, 410, 220}, {10, 220, 410, 420}},
      {"fractions are truncated", CFloatRect().SetRect(10.7, 20.9, 411.5, 221.2), {10, 20, 211, 221},
       {211, 20, 411, 221}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [first, second] = SplitCaptureArea(c.area);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(CaptureConvert, PixelsBecomeFiveBitsAColourAtTheirRegionOffset) {
  std::vector<uint32_t> bits(4 * 2, 0);
  bits[1] = 0x00FF8040;  // r 0xFF, g 0x80, b 0x40
  bits[6] = 0x00FFFFFF;
  const CompositeView composite{bits.data(), 4, 2};
  Rgb555Image image{3, 2, std::vector<uint16_t>(4 * 2, 0xDEAD)};
  ConvertToRgb555(composite, {1, 0, 4, 2}, image, 0, 0);
  EXPECT_EQ(image.pixels[0], (0x1F << 10) | (0x10 << 5) | 0x08);
  EXPECT_EQ(image.pixels[1], 0);
  EXPECT_EQ(image.pixels[4 + 1], 0x7FFF);
  EXPECT_EQ(image.pixels[3], 0xDEAD);  // row padding untouched
}

}  // namespace
}  // namespace kestrune
