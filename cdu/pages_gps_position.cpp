// CDU page tables: GPS, position and alignment pages: GPSSTAT1, GPS, POS, UPDATE, ALTALGN and ALIGN.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutGPSSTAT1 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutGPS = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutPOS = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutUPDATE = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutALTALGN = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutALIGN = kCduLayoutPending;

}  // namespace kestrune
