// CDU page tables: Waypoint-menu pages: WPMENU, FLDINFO, DIVERT, OPTIONS and POSINFO.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutWPMENU = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutFLDINFO = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutDIVERT = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutOPTIONS = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutPOSINFO = kCduLayoutPending;

}  // namespace kestrune
