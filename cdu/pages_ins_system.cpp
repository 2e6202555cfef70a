// CDU page tables: INS, EGI and system pages: INS, INSSTAT, HARS, LASTE, EGI, STARTUPBIT and SYS.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutINS = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutINSSTAT = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutHARS = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutLASTE = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutEGI = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutSTARTUPBIT = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutSYS = kCduLayoutPending;

}  // namespace kestrune
