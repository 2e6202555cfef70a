#pragma once
// CFloatRect: the rectangle type of the monitor layout, kept in single precision so that a rectangle scaled down
// onto the canvas and back keeps its fractions. Four floats, left, top, right, bottom, and nothing else; the
// monitor-setup data file stores it as four little-endian floats in the same order.
#include <cstdint>

namespace kestrune {

// The platform's integer rectangle and point, as plain values for the portable code.
struct IntRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

// Truncates toward zero. A value beyond the int32 range gives the nearest limit and NaN gives 0, so a
// rectangle read from outside never makes an undefined conversion.
int32_t TruncateToInt(double value);

class CFloatRect {
 public:
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  CFloatRect() = default;
  explicit CFloatRect(const IntRect& rect) { SetFromCRect(rect); }

  void SetFromCRect(const IntRect& rect);
  // Each double is rounded to the nearest float.
  CFloatRect& SetRect(double l, double t, double r, double b);

  // Differences are taken in single precision, then widened; both may be negative.
  double Width() const { return static_cast<double>(right - left); }
  double Height() const { return static_cast<double>(bottom - top); }

  // Mid-points added and halved in single precision, each truncated toward zero.
  IntPoint CenterPoint() const;
  IntRect ToCRect() const;

  // Computed in double, stored rounded to float.
  void OffsetRect(double dx, double dy);
  // Added in single precision.
  void OffsetByPoint(const IntPoint& point);
  // Moves each edge inward by dx and dy (in double, stored as float), then normalises.
  void DeflateRect(double dx, double dy);
  // Swaps left and right when left > right, and top and bottom when top > bottom.
  void NormalizeRect();

  // 1 when the point lies inside or on any edge; coordinates within FLT_EPSILON (absolute) of an edge count as
  // on it.
  int PtInRectXY(double x, double y) const;
  int PtInRect(const IntPoint& point) const { return PtInRectXY(point.x, point.y); }

  // this := the overlap of a and b, written also when they do not overlap. 1 when the overlap has a positive
  // width and height; rectangles that only touch give 0. `this` may be a or b.
  int IntersectRect(const CFloatRect& a, const CFloatRect& b);

  friend bool operator==(const CFloatRect&, const CFloatRect&) = default;
};

static_assert(sizeof(CFloatRect) == 16);

}  // namespace kestrune
