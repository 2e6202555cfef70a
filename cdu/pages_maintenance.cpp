// CDU page tables: Maintenance pages: MXLOG, OFPID1, OFPID2, CDUTEST1, CDUTEST2 and BBCTL.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

constexpr CduEntry kMxlogEntries[] = {
    {Names("INCR"), 2, Fixed(1)},
    {Names("DECR"), 2, Fixed(19)},
    {Names("MISSION"), 3, Fixed(1)},
    {Names("EMPTY"), 4, Fixed(2)},
    {Names("ERASE"), 6, Fixed(1)},
    {Names("WRITE"), 8, Fixed(1)},
    {Names("MXOPT"), 6, Fixed(18)},
};

// Each item names the screen line it fills, counted from 1 (LINE3 is row 2); a two-part line has its first part
// (_1) at column 1 and its second part (_2) at column 12.
constexpr CduEntry kOfpid1Entries[] = {
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
    {Names("OFPID1_LINE3"), 2, Fixed(1)},
    {Names("OFPID1_LINE4_1"), 3, Fixed(1)},
    {Names("OFPID1_LINE4_2"), 3, Fixed(12)},
    {Names("OFPID1_LINE5"), 4, Fixed(1)},
    {Names("OFPID1_LINE6_1"), 5, Fixed(1)},
    {Names("OFPID1_LINE6_2"), 5, Fixed(12)},
    {Names("OFPID1_LINE7"), 6, Fixed(1)},
    {Names("OFPID1_LINE8"), 7, Fixed(1)},
};

// The OFPID1 rows under OFPID2_ names, except that the second parts of the two-part lines start at column 15.
constexpr CduEntry kOfpid2Entries[] = {
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
    {Names("OFPID2_LINE3"), 2, Fixed(1)},
    {Names("OFPID2_LINE4_1"), 3, Fixed(1)},
    {Names("OFPID2_LINE4_2"), 3, Fixed(15)},
    {Names("OFPID2_LINE5"), 4, Fixed(1)},
    {Names("OFPID2_LINE6_1"), 5, Fixed(1)},
    {Names("OFPID2_LINE6_2"), 5, Fixed(15)},
    {Names("OFPID2_LINE7"), 6, Fixed(1)},
    {Names("OFPID2_LINE8"), 7, Fixed(1)},
};

constexpr CduEntry kCdutest2Entries[] = {
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
    {Names("DISPLAY_TEST"), 2, Fixed(0)},
    {Names("DISPLAY_TEST1"), 4, Fixed(1)},
    {Names("DISPLAY_TEST_VALUES"), 5, Fixed(1)},
};

constexpr CduEntry kBbctlEntries[] = {
    {Names("RESET"), 8, MinusChars(24)},
    {Names("VIEW1"), 2, Fixed(1)},
    {Names("VIEW2"), 4, Fixed(1)},
    {Names("VIEW3"), 6, Fixed(1)},
    {Names("VIEW4"), 8, Fixed(1)},
    {Names("VIEW5"), 2, MinusChars(23)},
    {Names("CLEAR"), 6, MinusChars(23)},
};

// Named tests at columns 0 and 12, each followed by its CDUTEST result at column 8 or 22.
constexpr CduEntry kCdutest1Entries[] = {
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
    {Names("BBCTL"), 8, Fixed(0)},
    {Names("LRUTEST"), 8, MinusChars(24)},
    {Names("DKI"), 2, Fixed(0)},
    {Names("CDUTEST1"), 2, Fixed(8)},
    {Names("RAM"), 3, Fixed(0)},
    {Names("CDUTEST5"), 3, Fixed(8)},
    {Names("EEPROM"), 4, Fixed(0)},
    {Names("CDUTEST8"), 4, Fixed(8)},
    {Names("FPP"), 5, Fixed(0)},
    {Names("CDUTEST11"), 5, Fixed(8)},
    {Names("HARS_I_F"), 2, Fixed(12)},
    {Names("CDUTEST14"), 2, Fixed(22)},
    {Names("RAM_1553"), 3, Fixed(12)},
    {Names("CDUTEST17"), 3, Fixed(22)},
    {Names("START"), 4, MinusChars(23)},
    {Names("DATA_PUMP"), 6, Fixed(10)},
    {Names("DP_RTR"), 6, Fixed(23)},
    {Names("DATA_OFF", "DATA_OFF1"), 6, Fixed(20)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutMXLOG{.title = "PageNameMXLOG", .entries = kMxlogEntries};
constexpr CduPageLayout kCduLayoutOFPID1{.title = "PageNameOFPID1", .entries = kOfpid1Entries};
constexpr CduPageLayout kCduLayoutOFPID2{.title = "PageNameOFPID2", .entries = kOfpid2Entries};
constexpr CduPageLayout kCduLayoutCDUTEST1{.title = "PageNameCDUTEST1", .entries = kCdutest1Entries};
constexpr CduPageLayout kCduLayoutCDUTEST2{.title = "PageNameCDUTEST2", .entries = kCdutest2Entries};
constexpr CduPageLayout kCduLayoutBBCTL{.title = "PageNameBBCTL", .entries = kBbctlEntries};

}  // namespace kestrune
