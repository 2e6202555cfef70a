// CDU page tables: Navigation information pages: STRINFO, WPINFO, ATTRIB and NAV.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

constexpr CduEntry kStrinfoEntries[] = {
    {Names("STRNumberIncDec"), 2, Fixed(0)},
    {Names("STRNumber", "STRNumber1", "STRNumber2"), 2, Fixed(1)},
    {Names("STRNumber3"), 2, Fixed(2)},
    {Names("STRDMH"), 3, Fixed(1)},
    {Names("STRDMH1", "STRDMH2", "STRDMH3"), 3, MinusChars(10)},
    {Names("STRDIS"), 4, Fixed(1)},
    {Names("STRDIS1", "STRDIS2", "STRDIS3"), 4, MinusChars(10)},
    {Names("STREL"), 5, Fixed(1)},
    {Names("STREL1", "STREL2", "STREL3", "STREL4"), 5, MinusChars(10)},
    {Names("STRBRGRADRotary"), 6, Fixed(0)},
    {Names("STRBRGRADMode", "STRBRGRADMode1"), 6, Fixed(1)},
    {Names("STRBRGRAD", "STRBRGRAD1", "STRBRGRAD2", "STRBRGRAD3", "STRBRGRAD4"), 6, Fixed(5)},
    {Names("WAYPOINT"), 8, Fixed(0)},
    {Names("STRIdentEntry"), 2, Fixed(23)},
    {Names("STRIdent", "STRIdent1", "STRIdent2"), 2, MinusChars(23)},
    {Names("STRTTG"), 4, Fixed(11)},
    {Names("STRTTG1", "STRTTG2", "STRTTG3", "STRTTG4"), 4, MinusChars(23)},
    {Names("TOT"), 5, Fixed(11)},
    {Names("STRTOT", "STRTOT1", "STRTOT2", "STRTOT3", "STRTOT4"), 5, MinusChars(23)},
    {Names("STRReqSpeedMode", "STRReqSpeedMode1", "STRReqSpeedMode2"), 6, MinusChars(19)},
    {Names("STRReqIAS", "STRReqTAS", "STRReqGroundSpeed"), 6, MinusChars(23)},
    {Names("STRReqSpeedRotary"), 6, Fixed(23)},
    {Names("WND"), 7, Fixed(12)},
    {Names("STRWindDirection1", "STRWindDirection2"), 7, MinusChars(19)},
    {Names("STRWindSpeed1", "STRWindSpeed2"), 7, Fixed(20)},
    {Names("STRSpeedMode4", "STRSpeedMode5", "STRSpeedMode6"), 8, MinusChars(19)},
    {Names("STRSpeedMode3", "STRIAS1", "STRTAS1", "STRGroundSpeed1"), 8, MinusChars(23)},
    {Names("STRSpeedRotary1"), 8, Fixed(23)},
};

constexpr CduEntry kWpinfoEntries[] = {
    {Names("WAYPT_INCR_DECR"), 2, Fixed(0)},
    {Names("WAYPTNumber", "WAYPTNumber1", "WAYPTNumber2"), 2, Fixed(1)},
    {Names("WAYPOINT"), 4, Fixed(0)},
    {Names("STEER_PT"), 6, Fixed(1)},
    {Names("STRTTG1", "STRTTG2", "STRTTG3"), 7, Fixed(1)},
    {Names("STRDISMH"), 8, Fixed(4)},
    {Names("STRMH1", "STRMH2"), 8, Fixed(1)},
    {Names("STRDIS1", "STRDIS2"), 8, Fixed(5)},
    {Names("BRACKETS_WPT_NAME"), 2, Fixed(23)},
    {Names("WAYPTIdent1", "WAYPTIdent2"), 2, MinusChars(23)},
    {Names("WPTTTG1", "WPTTTG2", "WPTTTG3"), 3, MinusChars(23)},
    {Names("WPTDISMH"), 4, Fixed(18)},
    {Names("WPTDIS1", "WPTDIS2"), 4, Fixed(19)},
    {Names("WPTMH1", "WPTMH2"), 4, MinusChars(18)},
    {Names("ANCHOR_PT"), 6, MinusChars(24)},
    {Names("ANCHORTTG2", "ANCHORTTG3"), 7, MinusChars(23)},
    {Names("ANCHORTOFRRotary"), 8, Fixed(23)},
    {Names("ANCHORDISMH"), 8, Fixed(18)},
    {Names("ANCHORDIS1", "ANCHORDIS2"), 8, Fixed(19)},
    {Names("ANCHORMH1", "ANCHORMH2", "ANCHORMH3"), 8, MinusChars(18)},
    {Names("ANCHORTOFRMode1", "ANCHORTOFRMode2"), 8, Fixed(12)},
};

constexpr CduEntry kAttribEntries[] = {
    {Names("DEF_ATT"), 2, Fixed(1)},
    {Names("SCALE"), 4, Fixed(0)},
    {Names("ATTRIBScale", "ATTRIBScale1", "ATTRIBScale2", "ATTRIBScale3"), 5, Fixed(1)},
    {Names("STEER"), 6, Fixed(0)},
    {Names("ATTRIBSteer", "ATTRIBSteer1", "ATTRIBSteer2"), 7, Fixed(1)},
    {Names("SCS_ROTARY"), 8, Fixed(0)},
    {Names("SCS"), 8, Fixed(1)},
    {Names("ATTRIBSCS0", "ATTRIBSCS1"), 8, Fixed(5)},
    {Names("VNAV_MODE"), 2, Fixed(23)},
    {Names("ATTRIBVNavMode", "ATTRIBVNavMode0", "ATTRIBVNavMode1"), 2, MinusChars(23)},
    {Names("VANGLE"), 4, MinusChars(24)},
    {Names("VANGLEMode", "VANGLEMode1"), 5, MinusChars(23)},
    {Names("VANGLEValue"), 6, MinusChars(23)},
    {Names("VANGLEEntry"), 6, Fixed(23)},
    {Names("ATTRIBCRS0", "ATTRIBCRS1", "ATTRIBCRS2", "ATTRIBCRS3"), 7, Fixed(12)},
    {Names("ATTRIBCRS4", "ATTRIBCRS5", "ATTRIBCRS6"), 8, Fixed(13)},
    {Names("ATTRIB_CRS_VAL"), 8, MinusChars(23)},
};

// Four choices at the left ends of rows 2, 4, 6 and 8 and four at the right ends.
constexpr CduEntry kNavEntries[] = {
    {Names("ALIGN"), 2, Fixed(0)},
    {Names("TIME"), 4, Fixed(0)},
    {Names("UPDATE"), 6, Fixed(0)},
    {Names("DTSUPLOAD"), 8, Fixed(0)},
    {Names("NAVMODEROTARY"), 2, Fixed(23)},
    {Names("FLIGHT_DRIVER", "FLIGHT_DRIVER1", "FLIGHT_DRIVER2"), 2, MinusChars(23)},
    {Names("ATTRIBUTES"), 4, MinusChars(24)},
    {Names("OPTIONS"), 6, MinusChars(24)},
    {Names("DIVERT"), 8, MinusChars(24)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutSTRINFO{.title = "PageNameSTRINFO", .entries = kStrinfoEntries};
constexpr CduPageLayout kCduLayoutWPINFO{.title = "PageNameWPINFO", .entries = kWpinfoEntries};
constexpr CduPageLayout kCduLayoutATTRIB{.title = "PageNameATTRIB", .entries = kAttribEntries};
constexpr CduPageLayout kCduLayoutNAV{.title = "PageNameNAV", .entries = kNavEntries};

}  // namespace kestrune
