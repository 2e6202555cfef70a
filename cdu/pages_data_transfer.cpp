// CDU page tables: Data-transfer pages: DTSSTAT, DTSDNLD, DTSUPLD, DTS, RESET, REINIT and DTSAS.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

constexpr CduEntry kDtsstatEntries[] = {
    {Names("DTCID"), 2, Fixed(1)},
    {Names("VRSN"), 3, Fixed(1)},
    {Names("DTS_ST", "DTS_ST1", "DTS_ST2", "DTS_ST3", "DTS_ST4"), 3, Fixed(22)},
    {Names("MODE"), 4, Fixed(1)},
    {Names("ST_ST"), 5, Fixed(1)},
    {Names("LINE7"), 6, Fixed(1)},
    {Names("BIT_TST"), 7, Fixed(1)},
    {Names("LINE9"), 8, Fixed(1)},
    {Names("DTS"), 8, MinusChars(24)},
};

constexpr CduEntry kDtsdnldEntries[] = {
    {Names("ALL1"), 2, Fixed(0)},
    {Names("ALL2"), 2, Fixed(1)},
    {Names("GPS1"), 4, Fixed(0)},
    {Names("GPS2"), 4, Fixed(1)},
    {Names("LRU1"), 6, Fixed(0)},
    {Names("LRU2"), 6, Fixed(1)},
    {Names("DTS"), 8, MinusChars(24)},
};

constexpr CduEntry kDtsupldEntries[] = {
    {Names("ALL"), 2, Fixed(0)},
    {Names("DATA"), 3, Fixed(1)},
    {Names("ORIG_NAV"), 4, Fixed(0)},
    {Names("DATA2"), 5, Fixed(1)},
    {Names("RECENT_NAV"), 8, Fixed(0)},
    {Names("CDU_LASTE"), 2, MinusChars(24)},
    {Names("PREF"), 3, MinusChars(23)},
    {Names("DTS"), 8, MinusChars(24)},
};

constexpr CduEntry kDtsEntries[] = {
    {Names("DTS"), 2, Fixed(1)},
    {Names("DTS_ST", "DTS_ST1", "DTS_ST2", "DTS_ST3", "DTS_ST4"), 2, Fixed(8)},
    {Names("READY"), 4, Fixed(1)},
    {Names("READY_ST", "READY_ST1", "READY_ST2", "READY_ST3", "READY_ST4"), 4, Fixed(7)},
    {Names("DTSUPLD"), 2, MinusChars(24)},
    {Names("DTSDNLD"), 4, MinusChars(24)},
    {Names("DTSSTAT"), 6, MinusChars(24)},
};

// Named entries with their status groups. The DTS group has three names here (no DTS_ST3 or DTS_ST4), and the
// CADC group starts at CADC_ST0 while the HARS and DTS groups start with the bare name.
constexpr CduEntry kResetEntries[] = {
    {Names("RESET_EGI"), 2, Fixed(0)},
    {Names("EGIStatus", "EGIStatus1", "EGIStatus2"), 2, Fixed(7)},
    {Names("RESET_LASTE"), 4, Fixed(0)},
    {Names("RESET_ST0", "RESET_ST1", "RESET_ST2"), 4, Fixed(7)},
    {Names("RESET_CICU"), 6, Fixed(0)},
    {Names("RESET_CICU0", "RESET_CICU1", "RESET_CICU2"), 6, Fixed(7)},
    {Names("RESET_CADC"), 2, Fixed(17)},
    {Names("CADC_ST0", "CADC_ST1", "CADC_ST2"), 2, Fixed(22)},
    {Names("RESET_HARS"), 4, Fixed(17)},
    {Names("HARS_ST", "HARS_ST1", "HARS_ST2"), 4, Fixed(22)},
    {Names("RESET_DTS"), 6, Fixed(18)},
    {Names("DTS_ST", "DTS_ST1", "DTS_ST2"), 6, Fixed(22)},
};

constexpr CduEntry kReinitEntries[] = {
    {Names("REINIT_INS"), 2, Fixed(0)},
    {Names("EGIStatus", "EGIStatus1", "EGIStatus2"), 2, Fixed(14)},
    {Names("REINIT_GPS"), 4, Fixed(0)},
    {Names("EGIStatus6", "EGIStatus7"), 4, Fixed(14)},
    {Names("REINIT_LASTE"), 6, Fixed(0)},
    {Names("LASTE_ST0", "LASTE_ST1", "LASTE_ST2"), 6, Fixed(14)},
    {Names("REINIT_DTSAS"), 8, Fixed(0)},
    {Names("DTSAS_ST0", "DTSAS_ST1", "DTSAS_ST2"), 8, Fixed(14)},
    {Names("CADC"), 2, Fixed(17)},
    {Names("CADC_ST", "CADC_ST1", "CADC_ST2"), 2, Fixed(22)},
    {Names("HARS"), 3, Fixed(17)},
    {Names("HARS_ST", "HARS_ST1", "HARS_ST2"), 3, Fixed(22)},
    {Names("DTS"), 4, Fixed(17)},
    {Names("DTS_ST", "DTS_ST1", "DTS_ST2"), 4, Fixed(22)},
    {Names("CDU"), 5, Fixed(17)},
    {Names("CDU_ST", "CDU_ST1", "CDU_ST2"), 5, Fixed(22)},
    {Names("MBC"), 6, Fixed(17)},
    {Names("MBC1", "MBC2", "MBC3"), 6, Fixed(22)},
    {Names("MSN"), 7, Fixed(17)},
    {Names("EGIStatus10", "EGIStatus11", "EGIStatus12"), 7, Fixed(22)},
};

constexpr CduEntry kDtsasEntries[] = {
    {Names("DTSAS_SYMB"), 2, Fixed(0)},
    {Names("DTSAS_TXT"), 2, Fixed(1)},
    {Names("DTSAS_ON_OFF", "DTSAS_ON_OFF1"), 2, Fixed(7)},
    {Names("CR_SYMB"), 4, Fixed(0)},
    {Names("CR_TXT"), 4, Fixed(1)},
    {Names("CR_ON_OFF", "CR_ON_OFF1"), 4, Fixed(4)},
    {Names("HPU"), 6, Fixed(1)},
    {Names("DTSAS_HPU", "DTSAS_HPU1"), 6, Fixed(7)},
    {Names("VPU"), 7, Fixed(1)},
    {Names("DTSAS_VPU", "DTSAS_VPU1"), 7, Fixed(7)},
    {Names("PGCAS"), 2, Fixed(16)},
    {Names("PGCAS_VALUE", "PGCAS_VALUE1", "PGCAS_VALUE2"), 2, Fixed(22)},
    {Names("OWC"), 3, Fixed(16)},
    {Names("OWC_VALUE", "OWC_VALUE1", "OWC_VALUE2"), 3, Fixed(22)},
    {Names("PR"), 4, Fixed(16)},
    {Names("PR_VALUE", "PR_VALUE1", "PR_VALUE2"), 4, Fixed(22)},
    {Names("LAR"), 5, Fixed(16)},
    {Names("LAR_VALUE", "LAR_VALUE1", "LAR_VALUE2"), 5, Fixed(22)},
    {Names("OWC1"), 7, Fixed(20)},
    {Names("FT_TXT"), 8, Fixed(21)},
    {Names("FT_BRACKETS"), 8, Fixed(23)},
    {Names("DTSAS_OWC", "DTSAS_OWC1"), 8, MinusChars(20)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutDTSSTAT{.title = "PageNameDTSSTAT", .entries = kDtsstatEntries};
constexpr CduPageLayout kCduLayoutDTSDNLD{.title = "PageNameDTSDNLD", .entries = kDtsdnldEntries};
constexpr CduPageLayout kCduLayoutDTSUPLD{.title = "PageNameDTSUPLD", .entries = kDtsupldEntries};
constexpr CduPageLayout kCduLayoutDTS{.title = "PageNameDTS", .entries = kDtsEntries};
constexpr CduPageLayout kCduLayoutRESET{.title = "PageNameRESET", .entries = kResetEntries};
constexpr CduPageLayout kCduLayoutREINIT{.title = "PageNameREINIT", .entries = kReinitEntries};
constexpr CduPageLayout kCduLayoutDTSAS{.title = "PageNameDTSAS", .entries = kDtsasEntries};

}  // namespace kestrune
