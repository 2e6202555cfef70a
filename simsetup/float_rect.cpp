#include "simsetup/float_rect.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace kestrune {

int32_t TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(truncated);
}

void CFloatRect::SetFromCRect(const IntRect& rect) {
  left = static_cast<float>(rect.left);
  top = static_cast<float>(rect.top);
  right = static_cast<float>(rect.right);
  bottom = static_cast<float>(rect.bottom);
}

CFloatRect& CFloatRect::SetRect(double l, double t, double r, double b) {
  left = static_cast<float>(l);
  top = static_cast<float>(t);
  right = static_cast<float>(r);
  bottom = static_cast<float>(b);
  return *this;
}

IntPoint CFloatRect::CenterPoint() const {
  const float x = (left + right) / 2.0f;
  const float y = (top + bottom) / 2.0f;
  return {TruncateToInt(x), TruncateToInt(y)};
}

IntRect CFloatRect::ToCRect() const {
  return {TruncateToInt(left), TruncateToInt(top), TruncateToInt(right), TruncateToInt(bottom)};
}

void CFloatRect::OffsetRect(double dx, double dy) {
  left = static_cast<float>(static_cast<double>(left) + dx);
  right = static_cast<float>(static_cast<double>(right) + dx);
  top = static_cast<float>(static_cast<double>(top) + dy);
  bottom = static_cast<float>(static_cast<double>(bottom) + dy);
}

void CFloatRect::OffsetByPoint(const IntPoint& point) {
  const float dx = static_cast<float>(point.x);
  const float dy = static_cast<float>(point.y);
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

void CFloatRect::DeflateRect(double dx, double dy) {
  left = static_cast<float>(static_cast<double>(left) + dx);
  right = static_cast<float>(static_cast<double>(right) - dx);
  top = static_cast<float>(static_cast<double>(top) + dy);
  bottom = static_cast<float>(static_cast<double>(bottom) - dy);
  NormalizeRect();
}

void CFloatRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

namespace {

// Two coordinates are equal when they differ by at most FLT_EPSILON, the difference taken in single precision.
bool NearlyEqual(double coordinate, float edge) {
  return std::fabs(static_cast<float>(coordinate) - edge) <= FLT_EPSILON;
}

}  // namespace

int CFloatRect::PtInRectXY(double x, double y) const {
  if (!(NearlyEqual(x, left) || x > static_cast<double>(left))) return 0;
  if (!(NearlyEqual(x, right) || x < static_cast<double>(right))) return 0;
  if (!(NearlyEqual(y, top) || y > static_cast<double>(top))) return 0;
  if (!(NearlyEqual(y, bottom) || y < static_cast<double>(bottom))) return 0;
  return 1;
}

int CFloatRect::IntersectRect(const CFloatRect& a, const CFloatRect& b) {
  // Copies first, so that this may be a or b.
  const CFloatRect first = a;
  const CFloatRect second = b;
  left = first.left > second.left ? first.left : second.left;
  right = second.right > first.right ? first.right : second.right;
  top = first.top > second.top ? first.top : second.top;
  bottom = second.bottom > first.bottom ? first.bottom : second.bottom;
  float width = right - left;
  float height = bottom - top;
  if (width < 0.0f) width = 0.0f;
  if (height < 0.0f) height = 0.0f;
  return width > 0.0f && height > 0.0f ? 1 : 0;
}

}  // namespace kestrune
