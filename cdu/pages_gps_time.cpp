// CDU page tables: GPS key and time pages: GPSKEYS and TIME.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutGPSKEYS = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutTIME = kCduLayoutPending;

}  // namespace kestrune
