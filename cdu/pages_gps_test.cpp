// CDU page tables: GPS test pages GPSBIT1 to GPSBIT5 and the second GPS status page (title item pName).
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutGPSBIT1 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutGPSBIT2 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutGPSBIT3 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutGPSBIT4 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutGPSBIT5 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutGPSSTAT2 = kCduLayoutPending;

}  // namespace kestrune
