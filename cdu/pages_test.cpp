// CDU page tables: Test pages: EGITEST, LRUTEST and CADC.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutEGITEST = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutLRUTEST = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutCADC = kCduLayoutPending;

}  // namespace kestrune
