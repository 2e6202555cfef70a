// CDU page tables: GPS, position and alignment pages: GPSSTAT1, GPS, POS, UPDATE, ALTALGN and ALIGN.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

// GPSSTAT1: "KEY_PARs" and "KEY_PARs1" sit beside KEY_PAR in row 6, while "KEY_PARs2" and "KEY_PARs3" sit beside
// KEY_2HR in row 7.
constexpr CduEntry kGpsstat1Entries[] = {
    {Names("NAV_DATA"), 3, Fixed(1)},
    {Names("NAV_DATAs", "NAV_DATAs1", "NAV_DATAs2", "NAV_DATAs3"), 3, Fixed(10)},
    {Names("BIT_INPR"), 4, Fixed(1)},
    {Names("BIT_INPRs", "BIT_INPRs1", "BIT_INPRs2", "BIT_INPRs3"), 4, Fixed(10)},
    {Names("INIT_REQ"), 5, Fixed(1)},
    {Names("INIT_REQs", "INIT_REQs1", "INIT_REQs2", "INIT_REQs3"), 5, Fixed(10)},
    {Names("UTC"), 6, Fixed(1)},
    {Names("UTCs", "UTCs1", "UTCs2", "UTCs3"), 6, Fixed(10)},
    {Names("ALM_REQ"), 7, Fixed(1)},
    {Names("ALM_REQs", "ALM_REQs1", "ALM_REQs2", "ALM_REQs3"), 7, Fixed(10)},
    {Names("FLTR_INS"), 8, Fixed(1)},
    {Names("FLTR_INSs", "FLTR_INSs1", "FLTR_INSs2", "FLTR_INSs3"), 8, Fixed(10)},
    {Names("GPS"), 2, Fixed(13)},
    {Names("GPSStatus", "GPSStatus1", "GPSStatus2", "GPSStatus3"), 2, Fixed(22)},
    {Names("KEY_USED"), 4, Fixed(13)},
    {Names("KEY_USEDs", "KEY_USEDs1", "KEY_USEDs2", "KEY_USEDs3"), 4, Fixed(22)},
    {Names("GUK_USER"), 5, Fixed(13)},
    {Names("GUK_USERs", "GUK_USERs1", "GUK_USERs2", "GUK_USERs3"), 5, Fixed(22)},
    {Names("KEY_PAR"), 6, Fixed(13)},
    {Names("KEY_PARs", "KEY_PARs1"), 6, Fixed(22)},
    {Names("KEY_2HR"), 7, Fixed(13)},
    {Names("KEY_PARs2", "KEY_PARs3"), 7, Fixed(22)},
    {Names("GPS1"), 8, MinusChars(24)},
    {Names("PAGE_NUMBER"), 9, Fixed(18)},
};

// GPS: an entry takes at most kCduMaxNames alternatives, so the seven EGI_GPS_FOM names stand in two consecutive
// entries with the same placement.
constexpr CduEntry kGpsEntries[] = {
    {Names("INIT"), 2, Fixed(0)},
    {Names("EGICurrentMode"), 2, Fixed(5)},
    {Names("NAV"), 4, Fixed(0)},
    {Names("EGICurrentMode1"), 4, Fixed(4)},
    {Names("FOM"), 2, Fixed(7)},
    {Names("EGI_GPS_FOM", "EGI_GPS_FOM1", "EGI_GPS_FOM2", "EGI_GPS_FOM3", "EGI_GPS_FOM4", "EGI_GPS_FOM5"), 2,
     MinusChars(15)},
    {Names("EGI_GPS_FOM6"), 2, MinusChars(15)},
    {Names("EHE"), 3, Fixed(7)},
    {Names("EGI_GPS_EHE", "EGI_GPS_EHE1"), 3, MinusChars(15)},
    {Names("EVE"), 4, Fixed(7)},
    {Names("EGI_GPS_EVE", "EGI_GPS_EVE1"), 4, MinusChars(15)},
    {Names("ST5"), 5, Fixed(7)},
    {Names("EGI_GPS_ST5", "EGI_GPS_ST51"), 5, MinusChars(15)},
    {Names("ST3"), 6, Fixed(7)},
    {Names("EGI_GPS_ST3", "EGI_GPS_ST31"), 6, MinusChars(15)},
    {Names("GPSSTAT"), 2, MinusChars(24)},
    {Names("GPSBIT"), 4, MinusChars(24)},
    {Names("TIME"), 6, MinusChars(24)},
    {Names("GPSKEYS"), 8, MinusChars(24)},
};

constexpr CduEntry kPosEntries[] = {
    {Names("PresPositLat", "PresPositLat1"), 2, Fixed(1)},
    {Names("PresPositLong", "PresPositLong1"), 3, Fixed(1)},
    {Names("PresPositUTM", "PresPositUTM1"), 5, Fixed(1)},
    {Names("PresPositMGRS", "PresPositMGRS1"), 6, Fixed(1)},
    {Names("CTD"), 7, Fixed(1)},
    {Names("CTD_VAL"), 7, Fixed(15)},
    {Names("G_ALT"), 8, Fixed(1)},
    {Names("GPSAltitude", "GPSAltitude1"), 8, Fixed(7)},
    {Names("NAVMODEROTARY"), 2, Fixed(23)},
    {Names("FLIGHT_DRIVER", "FLIGHT_DRIVER1", "FLIGHT_DRIVER2", "FLIGHT_DRIVER3"), 2, MinusBytes(23)},
};

constexpr CduEntry kUpdateEntries[] = {
    {Names("STRNumber", "STRNumber1"), 2, Fixed(1)},
    {Names("RTR"), 2, Fixed(23)},
    {Names("CoordFormat0", "CoordFormat1"), 2, MinusBytes(23)},
    {Names("DIS"), 3, Fixed(6)},
    {Names("STRDIS", "STRDIS1", "STRDIS2", "STRDIS3"), 3, MinusChars(17)},
    {Names("STRIdent", "STRIdent1"), 4, Fixed(1)},
    {Names("OPTIONS_HS0"), 4, Fixed(15)},
    {Names("MV"), 4, Fixed(19)},
    {Names("STRTTG"), 5, Fixed(6)},
    {Names("STRTTG1", "STRTTG2", "STRTTG3"), 5, Fixed(10)},
    {Names("WAYPTUTM", "WAYPTLatUTM", "WAYPTLat"), 6, Fixed(1)},
    {Names("WAYPTMGRS", "WAYPTLongMGRS", "WAYPTLong"), 8, Fixed(1)},
    {Names("INS", "INS1", "INS2"), 6, MinusChars(24)},
    {Names("STREL"), 8, Fixed(16)},
    {Names("STREL1", "STREL2", "STREL3"), 8, MinusChars(23)},
};

constexpr CduEntry kAltalgnEntries[] = {
    {Names("POS_SOURCE"), 2, Fixed(1)},
    {Names("POS_Source_GPS", "POS_Source_DTS", "POS_Source_Standby"), 3, Fixed(1)},
    {Names("AlignMode_Ground"), 3, Fixed(10)},
    {Names("InitPosCoordFormat_UTM", "InitPosCoordFormat_LL"), 4, Fixed(0)},
    {Names("InitPositText"), 5, Fixed(1)},
    {Names("InitPositUTM", "InitPositLat"), 6, Fixed(1)},
    {Names("InitPositMGRS", "InitPositLong"), 8, Fixed(1)},
    {Names("T"), 7, Fixed(3)},
    {Names("AlignTime", "AlignTimeAsterisk"), 7, Fixed(6)},
    {Names("AlignStatusAsterisk", "EstimatedDrift", "AlignStatus", "AlignStatus1", "AlignStatus2"), 7, Fixed(12)},
    {Names("FAST"), 2, Fixed(19)},
    {Names("MH"), 4, Fixed(14)},
    {Names("MH1"), 4, MinusChars(23)},
    {Names("NAV"), 6, Fixed(20)},
    {Names("EGICurrentMode1"), 6, Fixed(19)},
    {Names("EGIAvailableMode1"), 6, Fixed(23)},
    {Names("INS"), 8, Fixed(20)},
};

// ALIGN: the alignment mode continues row 3 right behind the position source before it ("GPS" then the mode from
// column 4). The ground mode is shown the same way as the in-flight mode, since only one of them applies at a time.
constexpr CduEntry kAlignEntries[] = {
    {Names("POS_SOURCE"), 2, Fixed(1)},
    {Names("POS_Source_GPS", "POS_Source_DTS", "POS_Source_Standby"), 3, Fixed(1)},
    {Names("AlignMode_InFlt", "AlignMode_Ground"), 3, PreviousBytesPlus1()},
    {Names("InitPosCoordFormat_LL", "InitPosCoordFormat_UTM"), 4, Fixed(0)},
    {Names("InitPositText"), 5, Fixed(1)},
    {Names("InitInputLatUTM"), 6, Fixed(0)},
    {Names("InitPositLat", "InitPositUTM"), 6, Fixed(1)},
    {Names("InitPositLong", "InitPositMGRS"), 8, Fixed(1)},
    {Names("InitInputLongMGRS"), 8, Fixed(0)},
    {Names("T"), 7, Fixed(3)},
    {Names("AlignTimeAsterisk", "AlignTime"), 7, Fixed(6)},
    {Names("AlignStatusAsterisk", "AlignStatus", "AlignStatus1", "AlignStatus2", "EstimatedDrift"), 7, Fixed(12)},
    {Names("GROUND"), 2, Fixed(17)},
    {Names("EGICurrentMode"), 2, Fixed(16)},
    {Names("EGIAvailableMode"), 2, Fixed(23)},
    {Names("INFLT"), 4, Fixed(18)},
    {Names("EGICurrentMode1"), 4, Fixed(17)},
    {Names("EGIAvailableMode1"), 4, Fixed(23)},
    {Names("NAV"), 6, Fixed(20)},
    {Names("EGICurrentMode2"), 6, Fixed(19)},
    {Names("EGIAvailableMode2"), 6, Fixed(23)},
    {Names("INS"), 8, Fixed(20)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutGPSSTAT1{.title = "PageNameGPSSTAT1", .entries = kGpsstat1Entries};
constexpr CduPageLayout kCduLayoutGPS{.title = "PageNameGPS", .entries = kGpsEntries};
constexpr CduPageLayout kCduLayoutPOS{.title = "PageNamePOS", .entries = kPosEntries};
constexpr CduPageLayout kCduLayoutUPDATE{.title = "PageNameUPDATE", .entries = kUpdateEntries};
constexpr CduPageLayout kCduLayoutALTALGN{.title = "PageNameALTALGN", .entries = kAltalgnEntries};
constexpr CduPageLayout kCduLayoutALIGN{.title = "PageNameALIGN", .entries = kAlignEntries};

}  // namespace kestrune
