// CDU page tables: Data-transfer pages: DTSSTAT, DTSDNLD, DTSUPLD, DTS, RESET, REINIT and DTSAS.
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutDTSSTAT = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutDTSDNLD = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutDTSUPLD = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutDTS = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutRESET = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutREINIT = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutDTSAS = kCduLayoutPending;

}  // namespace kestrune
