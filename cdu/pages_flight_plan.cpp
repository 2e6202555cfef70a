// CDU page tables: Flight-plan pages: FPBUILD, FPMENU, OFFSET, FROM and ANCHOR.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutFPBUILD = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutFPMENU = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutOFFSET = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutFROM = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutANCHOR = kCduLayoutPending;

}  // namespace kestrune
