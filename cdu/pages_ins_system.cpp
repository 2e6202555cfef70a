// CDU page tables: INS, EGI and system pages: INS, INSSTAT, HARS, LASTE, EGI, STARTUPBIT and SYS.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

constexpr CduEntry kInsEntries[] = {
    {Names("ALIGN"), 2, Fixed(0)},
    {Names("ALT_ALIGN"), 4, Fixed(0)},
    {Names("POS"), 6, Fixed(0)},
    {Names("MISC_ADDR"), 8, Fixed(0)},
    {Names("INSSTAT"), 2, Fixed(16)},
    {Names("UPDATE"), 4, Fixed(17)},
    {Names("BRACKETS_MISC_DATA"), 8, MinusChars(24)},
};

constexpr CduEntry kInsstatEntries[] = {
    {Names("MODE"), 2, Fixed(1)},
    {Names("MODE0", "MODE1", "MODE2", "MODE3", "MODE4", "MODE5"), 2, Fixed(7)},
    {Names("INS_ST"), 2, Fixed(18)},
    {Names("INS_ST1", "INS_ST2", "INS_ST3"), 2, Fixed(22)},
    {Names("ADI_ATT"), 3, Fixed(9)},
    {Names("ADI_ATT1", "ADI_ATT2", "ADI_ATT3"), 3, Fixed(22)},
    {Names("HUD_ATT"), 4, Fixed(9)},
    {Names("HUD_ATT1", "HUD_ATT2", "HUD_ATT3"), 4, Fixed(22)},
    {Names("NAV_DAT"), 5, Fixed(9)},
    {Names("NAV_DAT1", "NAV_DAT2", "NAV_DAT3"), 5, Fixed(22)},
    {Names("NAV_RDY"), 6, Fixed(9)},
    {Names("NAV_RDY1", "NAV_RDY2", "NAV_RDY3"), 6, Fixed(22)},
    {Names("ALTITUDE"), 7, Fixed(9)},
    {Names("ALT_ST1", "ALT_ST2", "ALT_ST3"), 7, Fixed(22)},
    {Names("SENSORS"), 8, Fixed(9)},
    {Names("SEN_ST1", "SEN_ST2", "SEN_ST3"), 8, Fixed(22)},
    {Names("ATT"), 4, Fixed(0)},
    {Names("INS"), 8, Fixed(0)},
};

// HARS: the three angle values end in column 15, right before their degree signs in column 16.
constexpr CduEntry kHarsEntries[] = {
    {Names("INVALID"), 2, Fixed(1)},
    {Names("HARS"), 2, Fixed(17)},
    {Names("ROLL"), 4, Fixed(1)},
    {Names("PITCH"), 6, Fixed(1)},
    {Names("MAG_HEAD"), 8, Fixed(1)},
    {Names("DEGREE1"), 4, Fixed(16)},
    {Names("DEGREE2"), 6, Fixed(16)},
    {Names("DEGREE3"), 8, Fixed(16)},
    {Names("INVALID_ST0"), 2, Fixed(9)},
    {Names("HARS_ST2"), 2, Fixed(22)},
    {Names("ROLL_ST2"), 4, Fixed(18)},
    {Names("PITCH_ST2"), 6, Fixed(18)},
    {Names("MAGH_ST2"), 8, Fixed(18)},
    {Names("ROLL_VAL"), 4, MinusChars(16)},
    {Names("PITCH_VAL"), 6, MinusChars(16)},
    {Names("MAGH_VAL"), 8, MinusChars(16)},
};

constexpr CduEntry kLasteEntries[] = {
    {Names("READY"), 2, Fixed(1)},
    {Names("YES"), 2, Fixed(10)},
    {Names("OFP"), 4, Fixed(1)},
    {Names("NOT_ATTEMPTED"), 4, Fixed(10)},
    {Names("INIT"), 5, Fixed(1)},
    {Names("SUCCESSFUL"), 5, Fixed(10)},
    {Names("SERVICE"), 6, Fixed(1)},
    {Names("LOAD_PASS"), 6, Fixed(10)},
    {Names("WPN_EVENTS"), 7, Fixed(1)},
    {Names("WPN_EVENTS1"), 7, Fixed(12)},
    {Names("GCAS_MSGS"), 8, Fixed(1)},
    {Names("GCAS_MSGS1"), 8, Fixed(12)},
    {Names("LASTE_V"), 2, Fixed(16)},
    {Names("LASTE_ST", "LASTE_ST1", "LASTE_ST2"), 2, Fixed(22)},
    {Names("WIND"), 8, Fixed(19)},
};

// EGI: the status, SPU, MBIT and CBIT groups share cells; whichever item comes later in the export wins. The
// EGIStatus, EGIStatus1 and EGIStatus2 values belong to the label just before them: after STATUS_LINE2 they go to
// row 2, after MSN to row 4, and after anything else nowhere. An entry takes at most kCduMaxNames alternatives, so
// each group of ten FOM names stands in two consecutive entries with the same placement. "FLIGHT DRIVER" is spelled
// with a space, unlike FLIGHT_DRIVER1 to FLIGHT_DRIVER3.
constexpr CduEntry kEgiEntries[] = {
    {Names("STATUS_LINE"), 2, Fixed(1)},
    {Names("EGIStatus", "EGIStatus1", "EGIStatus2"), 2, Fixed(5), IfPrevious("STATUS_LINE2")},
    {Names("STATUS_LINE1"), 2, Fixed(9)},
    {Names("EGIStatus5", "EGIStatus6", "EGIStatus7"), 2, Fixed(13)},
    {Names("STATUS_LINE2"), 2, Fixed(17)},
    {Names("EGIStatus10", "EGIStatus11", "EGIStatus12"), 2, Fixed(21)},
    {Names("FLIGHT DRIVER"), 3, Fixed(4)},
    {Names("FLIGHT_DRIVER1", "FLIGHT_DRIVER2", "FLIGHT_DRIVER3"), 4, Fixed(5)},
    {Names("EGIStatus15"), 4, Fixed(16)},
    {Names("FOM"), 6, Fixed(10)},
    {Names("FOM_LINE"), 7, Fixed(1)},
    {Names("EGI_INS_FOM", "EGI_INS_FOM1", "EGI_INS_FOM2", "EGI_INS_FOM3", "EGI_INS_FOM4", "EGI_INS_FOM5"), 7, Fixed(5)},
    {Names("EGI_INS_FOM6", "EGI_INS_FOM7", "EGI_INS_FOM8", "EGI_INS_FOM9"), 7, Fixed(5)},
    {Names("EGI_GPS_FOM", "EGI_GPS_FOM1", "EGI_GPS_FOM2", "EGI_GPS_FOM3", "EGI_GPS_FOM4", "EGI_GPS_FOM5"), 7,
     Fixed(13)},
    {Names("EGI_GPS_FOM6", "EGI_GPS_FOM7", "EGI_GPS_FOM8", "EGI_GPS_FOM9"), 7, Fixed(13)},
    {Names("EGI_BLD_FOM", "EGI_BLD_FOM1", "EGI_BLD_FOM2", "EGI_BLD_FOM3", "EGI_BLD_FOM4", "EGI_BLD_FOM5"), 7,
     Fixed(21)},
    {Names("EGI_BLD_FOM6", "EGI_BLD_FOM7", "EGI_BLD_FOM8", "EGI_BLD_FOM9"), 7, Fixed(21)},
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
    {Names("SPU"), 2, Fixed(1)},
    {Names("SPU_STATUS"), 2, Fixed(9)},
    {Names("GPS"), 2, Fixed(14)},
    {Names("GPSStatus", "GPSStatus1", "GPSStatus2"), 2, Fixed(19)},
    {Names("ISA"), 3, Fixed(1)},
    {Names("ISA_STATUS"), 3, Fixed(9)},
    {Names("IE"), 3, Fixed(14)},
    {Names("IE_STATUS"), 3, Fixed(19)},
    {Names("PS"), 4, Fixed(1)},
    {Names("PS_STATUS"), 4, Fixed(9)},
    {Names("MSN"), 4, Fixed(14)},
    {Names("EGIStatus", "EGIStatus1", "EGIStatus2"), 4, Fixed(19), IfPrevious("MSN")},
    {Names("CHASSIS"), 5, Fixed(1)},
    {Names("CHASSIS_STATUS"), 5, Fixed(9)},
    {Names("EGI_OFP"), 6, Fixed(1)},
    {Names("STATUS"), 7, Fixed(1)},
    {Names("GEM_OFP"), 8, Fixed(1)},
    {Names("MBIT1"), 2, Fixed(1)},
    {Names("MBIT2"), 3, Fixed(1)},
    {Names("MBIT3"), 4, Fixed(1)},
    {Names("MBIT4"), 5, Fixed(1)},
    {Names("MBIT5"), 6, Fixed(1)},
    {Names("MBIT6"), 7, Fixed(1)},
    {Names("MBIT7"), 8, Fixed(1)},
    {Names("MBIT8"), 2, Fixed(13)},
    {Names("MBIT9"), 3, Fixed(13)},
    {Names("MBIT10"), 4, Fixed(13)},
    {Names("MBIT11"), 5, Fixed(13)},
    {Names("WARNING"), 6, Fixed(13)},
    {Names("WARCODE"), 7, Fixed(16)},
    {Names("CBIT1"), 2, Fixed(1)},
    {Names("CBIT2"), 3, Fixed(1)},
    {Names("CBIT3"), 4, Fixed(1)},
    {Names("CBIT4"), 5, Fixed(1)},
    {Names("CBIT5"), 6, Fixed(1)},
    {Names("CBIT6"), 7, Fixed(1)},
    {Names("CBIT7"), 8, Fixed(1)},
    {Names("CBIT8"), 2, Fixed(13)},
    {Names("CBIT9"), 3, Fixed(13)},
    {Names("CBIT10"), 4, Fixed(13)},
    {Names("CBIT11"), 5, Fixed(13)},
};

// STARTUPBIT: the numbered results run from STARTUPBIT1 to STARTUPBIT24 without STARTUPBIT8, which the page does
// not show.
constexpr CduEntry kStartupbitEntries[] = {
    {Names("DKI"), 2, Fixed(0)},
    {Names("STARTUPBIT", "STARTUPBIT1"), 2, Fixed(8)},
    {Names("RAM"), 3, Fixed(0)},
    {Names("STARTUPBIT2", "STARTUPBIT3", "STARTUPBIT4", "STARTUPBIT5"), 3, Fixed(8)},
    {Names("EEPROM"), 4, Fixed(0)},
    {Names("STARTUPBIT6", "STARTUPBIT7"), 4, Fixed(8)},
    {Names("FPP"), 5, Fixed(0)},
    {Names("STARTUPBIT9", "STARTUPBIT10", "STARTUPBIT11"), 5, Fixed(8)},
    {Names("HARS_I_F"), 2, Fixed(12)},
    {Names("STARTUPBIT12", "STARTUPBIT13", "STARTUPBIT14"), 2, Fixed(22)},
    {Names("RAM_1553"), 3, Fixed(12)},
    {Names("STARTUPBIT15", "STARTUPBIT16", "STARTUPBIT17"), 3, Fixed(22)},
    {Names("I_F_1553"), 4, Fixed(12)},
    {Names("STARTUPBIT18", "STARTUPBIT19", "STARTUPBIT20"), 4, Fixed(22)},
    {Names("RT_ADDR"), 5, Fixed(12)},
    {Names("STARTUPBIT21", "STARTUPBIT22", "STARTUPBIT23"), 5, Fixed(22)},
    {Names("CSCI"), 9, Fixed(3)},
    {Names("STARTUPBIT24"), 9, Fixed(8)},
};

// SYS: two sets of labels share cells: EGI, INS, GPS and REINIT with DTS, LRUTEST, ZEROES1 and OFPID at the left
// edge, and LASTE, HARS, DTSAS and RESET with CADC, CDUTEST, ZEROES2 and MXLOG at the right edge; the later item
// wins. Unlike on the EGI page, EGIStatus and its alternatives are placed whatever comes before them.
constexpr CduEntry kSysEntries[] = {
    {Names("EGI"), 2, Fixed(0)},
    {Names("LRU_INS"), 2, Fixed(6)},
    {Names("EGIStatus", "EGIStatus1", "EGIStatus2"), 2, Fixed(10)},
    {Names("LRU_CDU"), 2, Fixed(12)},
    {Names("CDU_ST1"), 2, Fixed(16)},
    {Names("LRU_GPS"), 3, Fixed(6)},
    {Names("EGIStatus5", "EGIStatus6", "EGIStatus7"), 3, Fixed(10)},
    {Names("LRU_MBC"), 3, Fixed(12)},
    {Names("INS"), 4, Fixed(0)},
    {Names("LRU_MSN"), 4, Fixed(6)},
    {Names("EGIStatus10", "EGIStatus11", "EGIStatus12"), 4, Fixed(10)},
    {Names("LRU_DTS"), 4, Fixed(12)},
    {Names("DTS_ST2"), 4, Fixed(16)},
    {Names("LRU_CADC"), 5, Fixed(5)},
    {Names("CADC_ST2"), 5, Fixed(10)},
    {Names("LRU_DTSAS"), 5, Fixed(12)},
    {Names("DTSAS_ST2"), 5, Fixed(18)},
    {Names("LRU_LASTE"), 7, Fixed(4)},
    {Names("LASTE_ST2"), 7, Fixed(10)},
    {Names("GPS"), 6, Fixed(0)},
    {Names("LRU_HARS"), 6, Fixed(5)},
    {Names("HARS_ST2"), 6, Fixed(10)},
    {Names("REINIT"), 8, Fixed(0)},
    {Names("LASTE"), 2, MinusChars(24)},
    {Names("HARS"), 4, MinusChars(24)},
    {Names("DTSAS"), 6, MinusChars(24)},
    {Names("RESET"), 8, MinusChars(24)},
    {Names("DTS"), 2, Fixed(0)},
    {Names("LRUTEST"), 4, Fixed(0)},
    {Names("ZEROES1"), 6, Fixed(0)},
    {Names("OFPID"), 8, Fixed(0)},
    {Names("CADC"), 2, MinusChars(24)},
    {Names("CDUTEST"), 4, MinusChars(24)},
    {Names("ZEROES2"), 6, MinusChars(23)},
    {Names("MXLOG"), 8, MinusChars(24)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutINS{.title = "PageNameINS", .entries = kInsEntries};
constexpr CduPageLayout kCduLayoutINSSTAT{.title = "PageNameINSSTAT", .entries = kInsstatEntries};
constexpr CduPageLayout kCduLayoutHARS{.title = "PageNameHARS", .entries = kHarsEntries};
constexpr CduPageLayout kCduLayoutLASTE{.title = "PageNameLASTE", .entries = kLasteEntries};
constexpr CduPageLayout kCduLayoutEGI{.title = "PageNameEGI", .entries = kEgiEntries};
constexpr CduPageLayout kCduLayoutSTARTUPBIT{.title = "PageNameSTARTUPBIT", .titleColumn = 2,
                                             .entries = kStartupbitEntries};
constexpr CduPageLayout kCduLayoutSYS{.title = "PageNameSYS", .entries = kSysEntries};

}  // namespace kestrune
