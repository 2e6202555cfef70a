// CDU page tables: Navigation information pages: STRINFO, WPINFO, ATTRIB and NAV.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutSTRINFO = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutWPINFO = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutATTRIB = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutNAV = kCduLayoutPending;

}  // namespace kestrune
