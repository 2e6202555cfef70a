// CDU page tables: GPS key and time pages: GPSKEYS and TIME.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

// Row 6: KEY_DUR ends in column 7 beside DUR_VALS at column 8; KEY_REM ends in column 10, a cell DUR_VALS may use.
constexpr CduEntry kGpskeysEntries[] = {
    {Names("AS"), 2, Fixed(0)},
    {Names("AS_FLAG", "AS_FLAG1", "AS_FLAG2"), 3, Fixed(7)},
    {Names("DUR"), 6, Fixed(0)},
    {Names("DUR_VALS"), 6, Fixed(8)},
    {Names("KEY_DUR"), 6, MinusChars(8)},
    {Names("KEY_REM"), 6, MinusChars(11)},
    {Names("ZEROIZE"), 8, Fixed(0)},
    {Names("GPS"), 8, MinusChars(24)},
};

// Two entries with a text line below each on the left; four lines on the right, each a label, a text ending in
// column 22 and a one-cell data-entry mark in column 23.
constexpr CduEntry kTimeEntries[] = {
    {Names("DTOT_ADJUST"), 2, Fixed(0)},
    {Names("DTOT_ADJUST_TXT"), 3, Fixed(1)},
    {Names("LCL_ADJUST"), 6, Fixed(0)},
    {Names("LCL_ADJUST_TXT"), 7, Fixed(1)},
    {Names("YEAR"), 2, Fixed(15)},
    {Names("YEAR_TXT"), 2, MinusChars(23)},
    {Names("YEAR_DE"), 2, Fixed(23)},
    {Names("MONTH"), 4, Fixed(15)},
    {Names("MONTH_TXT"), 4, MinusChars(23)},
    {Names("MONTH_DE"), 4, Fixed(23)},
    {Names("DAY"), 6, Fixed(15)},
    {Names("DAY_TXT"), 6, MinusChars(23)},
    {Names("DAY_DE"), 6, Fixed(23)},
    {Names("GMT_LCL1", "GMT_LCL2"), 8, Fixed(11)},
    {Names("GMT_LCL_Time"), 8, MinusChars(23)},
    {Names("GMT_DE"), 8, Fixed(23)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutGPSKEYS{.title = "PageNameGPSKEYS", .entries = kGpskeysEntries};
constexpr CduPageLayout kCduLayoutTIME{.title = "PageNameTIME", .entries = kTimeEntries};

}  // namespace kestrune
