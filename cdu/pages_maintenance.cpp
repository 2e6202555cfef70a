// CDU page tables: Maintenance pages: MXLOG, OFPID1, OFPID2, CDUTEST1, CDUTEST2 and BBCTL.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutMXLOG = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutOFPID1 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutOFPID2 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutCDUTEST1 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutCDUTEST2 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutBBCTL = kCduLayoutPending;

}  // namespace kestrune
