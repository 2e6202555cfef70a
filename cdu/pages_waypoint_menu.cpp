// CDU page tables: Waypoint-menu pages: WPMENU, FLDINFO, DIVERT, OPTIONS and POSINFO.
// Names are the simulator's own, misspellings included (OPTIOMS_MAGHEAD).
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

constexpr CduEntry kWpmenuEntries[] = {
    {Names("STEERPOINT"), 2, Fixed(0)},
    {Names("ANCHOR_PT"), 4, Fixed(0)},
    {Names("WAYPOINT"), 2, MinusChars(24)},
    {Names("FROM_PT"), 4, MinusChars(24)},
    {Names("SPHEROID"), 8, MinusChars(23)},
    {Names("BRACKETS"), 8, Fixed(23)},
};

// The fixed labels are tested before the field's values. Row 9 is shared with the scratchpad of the common block.
constexpr CduEntry kFldinfoEntries[] = {
    {Names("ELEVATION"), 3, Fixed(15)},
    {Names("RWY"), 5, Fixed(1)},
    {Names("RWY_L_FEET"), 5, Fixed(17)},
    {Names("ILS"), 6, Fixed(1)},
    {Names("TAC"), 7, Fixed(1)},
    {Names("APP"), 8, Fixed(1)},
    {Names("SLASH1"), 8, Fixed(13)},
    {Names("ILS1"), 9, Fixed(1)},
    {Names("SLASH2"), 9, Fixed(13)},
    {Names("FLDINFO_ID"), 2, Fixed(1)},
    {Names("FLDINFO_NUM"), 2, Fixed(15)},
    {Names("FLDINFO_Name"), 3, Fixed(1)},
    {Names("FLDINFO_ELEV"), 3, Fixed(20)},
    {Names("FLDINFO_RWY_LNG"), 5, Fixed(18)},
    {Names("FLDINFO_RWY_HD"), 5, Fixed(6)},
    {Names("FLDINFO_RWY_HD2"), 5, Fixed(14)},
    {Names("FLDINFO_ILS1"), 6, Fixed(6)},
    {Names("FLDINFO_TAC_CHAN"), 7, Fixed(6)},
    {Names("FLDINFO_APP_UHF"), 8, Fixed(6)},
    {Names("FLDINFO_APP_VHF"), 8, Fixed(14)},
    {Names("FLDINFO_TWR_UHF"), 9, Fixed(6)},
    {Names("FLDINFO_TWR_VHF"), 9, Fixed(14)},
};

// Four divert entries of two lines each. The TTG values' suffixes run ahead of the other names' (two per entry).
constexpr CduEntry kDivertEntries[] = {
    {Names("DIVERTSteerNOT"), 2, Fixed(0)},
    {Names("DIVERTNumber"), 2, Fixed(1)},
    {Names("DIVERTName"), 2, Fixed(6)},
    {Names("DIVERTSteer"), 2, Fixed(19)},
    {Names("DIVERTMH"), 3, Fixed(1)},
    {Names("DIVERTDIV"), 3, Fixed(4)},
    {Names("DIVERTDistance"), 3, Fixed(5)},
    {Names("DIVERTTTGText"), 3, Fixed(11)},
    {Names("DIVERTTTG", "DIVERTTTG1"), 3, Fixed(16)},
    {Names("DIVERTSteerNOT1"), 4, Fixed(0)},
    {Names("DIVERTNumber1"), 4, Fixed(1)},
    {Names("DIVERTName1"), 4, Fixed(6)},
    {Names("DIVERTSteer1"), 4, Fixed(19)},
    {Names("DIVERTMH1"), 5, Fixed(1)},
    {Names("DIVERTDIV1"), 5, Fixed(4)},
    {Names("DIVERTDistance1"), 5, Fixed(5)},
    {Names("DIVERTTTGText1"), 5, Fixed(11)},
    {Names("DIVERTTTG2", "DIVERTTTG3"), 5, Fixed(16)},
    {Names("DIVERTSteerNOT2"), 6, Fixed(0)},
    {Names("DIVERTNumber2"), 6, Fixed(1)},
    {Names("DIVERTName2"), 6, Fixed(6)},
    {Names("DIVERTSteer2"), 6, Fixed(19)},
    {Names("DIVERTMH2"), 7, Fixed(1)},
    {Names("DIVERTDIV2"), 7, Fixed(4)},
    {Names("DIVERTDistance2"), 7, Fixed(5)},
    {Names("DIVERTTTGText2"), 7, Fixed(11)},
    {Names("DIVERTTTG4", "DIVERTTTG5"), 7, Fixed(16)},
    {Names("DIVERTSteerNOT3"), 8, Fixed(0)},
    {Names("DIVERTNumber3"), 8, Fixed(1)},
    {Names("DIVERTName3"), 8, Fixed(6)},
    {Names("DIVERTSteer3"), 8, Fixed(19)},
    {Names("DIVERTMH3"), 9, Fixed(1)},
    {Names("DIVERTDIV3"), 9, Fixed(4)},
    {Names("DIVERTDistance3"), 9, Fixed(5)},
    {Names("DIVERTTTGText3"), 9, Fixed(11)},
    {Names("DIVERTTTG6", "DIVERTTTG7"), 9, Fixed(16)},
};

constexpr CduEntry kOptionsEntries[] = {
    {Names("OPTIONS_RTRY"), 2, Fixed(0)},
    {Names("OPTIONS_DE"), 4, Fixed(0)},
    {Names("OPTIONS_HF0", "OPTIONS_HF1"), 2, Fixed(1)},
    {Names("OPTIONS_HD0", "OPTIONS_HD1"), 3, Fixed(1)},
    {Names("OPTIOMS_MAGHEAD"), 3, MinusChars(9)},
    {Names("OPTIONS_HS0", "OPTIONS_HS1"), 4, Fixed(1)},
    {Names("OPTIONS_EQUAL1"), 4, Fixed(2)},
    {Names("OPTIONS_MV", "OPTIONS_CF"), 4, MinusChars(9)},
    {Names("OPTIONS_EQUAL"), 4, Fixed(3)},
};

constexpr CduEntry kPosinfoEntries[] = {
    {Names("PresPositLat", "PresPositLat1"), 2, Fixed(1)},
    {Names("PresPositLong", "PresPositLong1"), 3, Fixed(1)},
    {Names("PresPositUTM", "PresPositUTM1"), 5, Fixed(1)},
    {Names("PresPositMGRS", "PresPositMGRS1"), 6, Fixed(1)},
    {Names("G_ALT"), 8, Fixed(1)},
    {Names("GPSAltitude", "GPSAltitude1", "GPSAltitude2", "GPSAltitude3", "GPSAltitude4"), 8, Fixed(7)},
    {Names("PPOSSpeedMode2"), 2, MinusChars(23)},
    {Names("PPOSSpeedMode", "PPOSSpeedMode1", "PPOSSpeedMode3", "PPOSSpeedMode4"), 2, MinusChars(19)},
    {Names("PPOSIAS", "PPOSIAS1", "PPOSTAS1", "PPOSGroundSpeed", "PPOSGroundSpeed1"), 2, MinusChars(23)},
    {Names("PPOSSpeedRotary"), 2, Fixed(23)},
    {Names("MACH"), 3, Fixed(14)},
    {Names("Mach"), 3, MinusChars(23)},
    {Names("MV", "MV1", "MV3", "MV5"), 4, Fixed(15)},
    {Names("MV2", "MV4", "MV6"), 4, MinusChars(23)},
    {Names("Overload3"), 6, Fixed(22)},
    {Names("Overload1", "Overload2"), 6, MinusChars(23)},
    {Names("Overload4", "Overload"), 6, MinusChars(22)},
    {Names("OAT"), 8, Fixed(14)},
    {Names("C", "F"), 8, MinusChars(23)},
    {Names("TempC", "TempF"), 8, MinusChars(21)},
    {Names("TempRotary"), 8, Fixed(23)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutWPMENU{.title = "PageNameWPMENU", .entries = kWpmenuEntries};
constexpr CduPageLayout kCduLayoutFLDINFO{.title = "PageNameFLDINFO", .entries = kFldinfoEntries};
constexpr CduPageLayout kCduLayoutDIVERT{.title = "PageNameDIVERT", .entries = kDivertEntries};
constexpr CduPageLayout kCduLayoutOPTIONS{.title = "PageNameOPTIONS", .entries = kOptionsEntries};
constexpr CduPageLayout kCduLayoutPOSINFO{.title = "PageNamePOSINFO", .entries = kPosinfoEntries};

}  // namespace kestrune
