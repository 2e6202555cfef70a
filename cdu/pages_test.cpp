// CDU page tables: Test pages: EGITEST, LRUTEST and CADC.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

constexpr CduEntry kEgitestEntries[] = {
    {Names("GPS_SA"), 2, Fixed(1)},
    {Names("GPS_SA1", "GPS_SA2", "GPS_SA3"), 2, Fixed(0)},
    {Names("GPS_STATUS0", "GPS_STATUS1", "GPS_STATUS2"), 2, Fixed(5)},
    {Names("INS"), 4, Fixed(1)},
    {Names("INS_SA", "INS_SA1", "INS_SA2"), 4, Fixed(0)},
    {Names("INS_STATUS0", "INS_STATUS1", "INS_STATUS2"), 4, Fixed(5)},
    {Names("MSN_SA"), 6, Fixed(1)},
    {Names("MSN"), 6, Fixed(0)},
    {Names("MSN_STATUS0", "MSN_STATUS1", "MSN_STATUS2"), 6, Fixed(5)},
    {Names("STOP_MSN"), 8, Fixed(1)},
    {Names("STOP_SA"), 8, Fixed(0)},
    {Names("LRUTEST"), 8, MinusChars(24)},
};

constexpr CduEntry kLrutestEntries[] = {
    {Names("CADC"), 4, Fixed(1)},
    {Names("CADC_SA"), 4, Fixed(0)},
    {Names("CADC_STATUS0", "CADC_STATUS1", "CADC_STATUS2"), 4, Fixed(6)},
    {Names("CDU"), 6, Fixed(1)},
    {Names("CDU_SA", "CDU_SYS_ACTION"), 6, Fixed(0)},
    {Names("CDU_STATUS0", "CDU_STATUS1", "CDU_STATUS2"), 6, Fixed(5)},
    {Names("DTS_LB"), 2, MinusChars(20)},
    {Names("DTS_SA"), 2, Fixed(23)},
    {Names("DTS_STATUS0", "DTS_STATUS1"), 2, MinusChars(23)},
    {Names("RECORD"), 6, MinusChars(24)},
    {Names("EGITEST"), 2, Fixed(0)},
    {Names("TEST_SA", "TEST_SA1", "TEST_SA2", "TEST_SA3", "TEST_SA4"), 8, Fixed(0)},
    {Names("TEST_MODE0", "TEST_MODE1", "TEST_MODE2", "TEST_MODE3", "TEST_MODE4"), 8, Fixed(1)},
};

// Rows 3 to 8 each hold a label at column 1, a value with its first "." in column 11 and a status at column 20.
// The row 2 status items are exported as FAUL_STATUS0..2, one letter short of FAULT.
constexpr CduEntry kCadcEntries[] = {
    {Names("FAULT"), 2, Fixed(1)},
    {Names("FAUL_STATUS0", "FAUL_STATUS1", "FAUL_STATUS2"), 2, Fixed(7)},
    {Names("P_ALT"), 3, Fixed(1)},
    {Names("P_ALT_VAL"), 3, MinusPoint(11)},
    {Names("B_ALT"), 4, Fixed(1)},
    {Names("B_ALT_VAL"), 4, MinusPoint(11)},
    {Names("TAS"), 5, Fixed(1)},
    {Names("TAS_VAL"), 5, MinusPoint(11)},
    {Names("MACH"), 6, Fixed(1)},
    {Names("MACH_VAL"), 6, MinusPoint(11)},
    {Names("IAS"), 7, Fixed(1)},
    {Names("IAS_VAL"), 7, MinusPoint(11)},
    {Names("TEMP"), 8, Fixed(1)},
    {Names("TEMP_VAL"), 8, MinusPoint(11)},
    {Names("CADC"), 2, MinusChars(19)},
    {Names("CADC_ST", "CADC_ST1", "CADC_ST2"), 2, Fixed(20)},
    {Names("P_ALT_ST"), 3, Fixed(20)},
    {Names("B_ALT_ST"), 4, Fixed(20)},
    {Names("TAS_ST"), 5, Fixed(20)},
    {Names("MACH_ST"), 6, Fixed(20)},
    {Names("IAS_ST"), 7, Fixed(20)},
    {Names("TEMP_ST"), 8, Fixed(20)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutEGITEST{.title = "PageNameEGITEST", .entries = kEgitestEntries};
constexpr CduPageLayout kCduLayoutLRUTEST{.title = "PageNameLRUTEST", .entries = kLrutestEntries};
constexpr CduPageLayout kCduLayoutCADC{.title = "PageNameCADC", .entries = kCadcEntries};

}  // namespace kestrune
