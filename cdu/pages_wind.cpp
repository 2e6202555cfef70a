// CDU page tables: WIND and WNDEDIT pages, page 1 and page 2 of each (chosen by PAGE_NUM).
// A layout still defined as kCduLayoutPending has no table yet (see cdu_pages.h).
#include "cdu/cdu_pages.h"

namespace kestrune {

constexpr CduPageLayout kCduLayoutWIND1 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutWIND2 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutWNDEDIT1 = kCduLayoutPending;
constexpr CduPageLayout kCduLayoutWNDEDIT2 = kCduLayoutPending;

}  // namespace kestrune
