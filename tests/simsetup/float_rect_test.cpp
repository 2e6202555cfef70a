#include "simsetup/float_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrune {
namespace {

CFloatRect Rect(double l, double t, double r, double b) { return CFloatRect().SetRect(l, t, r, b); }

TEST(FloatRect, InsideTestCountsEveryEdgeWithAnAbsoluteTolerance) {
  struct Case {
    CFloatRect rect;
    double x, y;
    int expected;
  };
  const Case cases[] = {
      {Rect(0, 0, 10, 20), 10, 20, 1},          {Rect(0, 0, 10, 20), 10.0000001, 20, 1},
      {Rect(0, 0, 10, 20), 10.001, 20, 0},      {Rect(0, 0, 10, 20), 0, 0, 1},
      {Rect(0, 0, 10, 20), -0.001, 5, 0},       {Rect(0, 0, 10, 20), 5, 20.5, 0},
      {Rect(0, 0, 0, 0), 0, 0, 1},              {Rect(0, 0, 0, 0), 1, 0, 0},
      {Rect(0, 0, 0, 0), 0, -1, 0},             {Rect(10, 10, 0, 0), 5, 5, 0},  // not normalised: empty
      {Rect(0, 0, 10, 20), std::nan(""), 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rect.PtInRectXY(c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_EQ(Rect(0, 0, 10, 20).PtInRect({10, 20}), 1);
  EXPECT_EQ(Rect(0, 0, 10, 20).PtInRect({11, 20}), 0);
}

TEST(FloatRect, ConversionsToIntegersTruncateTowardZero) {
  EXPECT_EQ(Rect(0, 0, 3, 3).CenterPoint(), (IntPoint{1, 1}));
  EXPECT_EQ(Rect(-3, -3, 0, 0).CenterPoint(), (IntPoint{-1, -1}));
  EXPECT_EQ(Rect(-0.5, 2.9, 10.99, -7.99).ToCRect(), (IntRect{0, 2, 10, -7}));
  // Values from a damaged file never make an undefined conversion.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CFloatRect wild;
  wild.left = nan;
  wild.top = 1e30f;
  wild.right = -1e30f;
  wild.bottom = std::numeric_limits<float>::infinity();
  EXPECT_EQ(wild.ToCRect(), (IntRect{0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()}));
}

TEST(FloatRect, IntersectionWritesTheOverlapAndReportsAPositiveArea) {
  CFloatRect out;
  EXPECT_EQ(out.IntersectRect(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)), 0);
  EXPECT_EQ(out, Rect(10, 0, 10, 10));
  EXPECT_EQ(out.IntersectRect(Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)), 1);
  EXPECT_EQ(out, Rect(5, 5, 10, 10));
  EXPECT_EQ(out.IntersectRect(Rect(0, 0, 10, 10), Rect(20, 20, 30, 30)), 0);
  EXPECT_EQ(out, Rect(20, 20, 10, 10));  // written also without overlap
  // The result may be one of the operands.
  CFloatRect a = Rect(0, 0, 10, 10);
  EXPECT_EQ(a.IntersectRect(a, Rect(5, -5, 15, 5)), 1);
  EXPECT_EQ(a, Rect(5, 0, 10, 5));
}

TEST(FloatRect, MovesAndDeflationsKeepSinglePrecisionFields) {
  CFloatRect r = Rect(0, 0, 15, 15);
  r.DeflateRect(10, 10);
  EXPECT_EQ(r, Rect(5, 5, 10, 10));  // both pairs swapped back
  r.OffsetRect(-1920.5, 0.25);
  EXPECT_EQ(r, Rect(-1915.5, 5.25, -1910.5, 10.25));
  r.OffsetByPoint({1920, -5});
  EXPECT_EQ(r, Rect(4.5, 0.25, 9.5, 5.25));
  EXPECT_DOUBLE_EQ(r.Width(), 5.0);
  EXPECT_DOUBLE_EQ(Rect(10, 10, 0, 4).Height(), -6.0);
  EXPECT_EQ(CFloatRect(IntRect{-1, 2, 3, 4}), Rect(-1, 2, 3, 4));
  // Doubles are rounded to the nearest float.
  EXPECT_EQ(Rect(0.1, 0, 0, 0).left, 0.1f);
}

}  // namespace
}  // namespace kestrune
