// CDU page tables: Flight-plan pages: FPBUILD, FPMENU, OFFSET, FROM and ANCHOR.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

// Three waypoint entries (rows 4-5, 6-7 and 8); P and FPBUILDPageNumber take the places of PAGE and PAGE_NUM.
constexpr CduEntry kFpbuildEntries[] = {
    {Names("P"), 9, Fixed(18)},
    {Names("FPBUILDPageNumber"), 9, Fixed(19)},
    {Names("NMDisplay", "NMINPUT"), 2, Fixed(0)},
    {Names("NM"), 2, Fixed(1)},
    {Names("FPBUILDPlanName"), 2, Fixed(4)},
    {Names("INSERT"), 2, MinusChars(23)},
    {Names("INSERTDisplay"), 2, Fixed(23)},
    {Names("F"), 3, Fixed(5)},
    {Names("FPBUILDPlanNumber"), 3, Fixed(6)},
    {Names("WPTATT"), 3, MinusChars(24)},
    {Names("WPInput"), 4, Fixed(0)},
    {Names("WPFPNumber"), 4, Fixed(1)},
    {Names("WPNumber", "WPNumber1"), 4, Fixed(4)},
    {Names("WPNumber2"), 5, Fixed(4)},
    {Names("WPName", "WPName1", "WPNewName"), 4, Fixed(9)},
    {Names("WPActive", "WPActive1"), 4, Fixed(8)},
    {Names("WPName2"), 5, Fixed(9)},
    {Names("WPActive2"), 5, Fixed(8)},
    {Names("WPTATTBranch"), 4, Fixed(23)},
    {Names("WPInput1"), 6, Fixed(0)},
    {Names("WPFPNumber1"), 6, Fixed(1)},
    {Names("WPNumber3", "WPNumber4"), 6, Fixed(4)},
    {Names("WPNumber5"), 7, Fixed(4)},
    {Names("WPName3", "WPName4", "WPNewName2", "WPNewName3"), 6, Fixed(9)},
    {Names("WPActive3", "WPActive4"), 6, Fixed(8)},
    {Names("WPName5"), 7, Fixed(9)},
    {Names("WPActive5"), 7, Fixed(8)},
    {Names("WPTATTBranch1"), 6, Fixed(23)},
    {Names("WPInput2"), 8, Fixed(0)},
    {Names("WPFPNumber2"), 8, Fixed(1)},
    {Names("WPNumber6", "WPNumber7"), 8, Fixed(4)},
    {Names("WPName6", "WPName7", "WPNewName4"), 8, Fixed(9)},
    {Names("WPActive6", "WPActive7"), 8, Fixed(8)},
    {Names("WPTATTBranch2"), 8, Fixed(23)},
};

// Three flight-plan lines (rows 2, 4 and 6) and the new-plan line (row 8).
constexpr CduEntry kFpmenuEntries[] = {
    {Names("PageFPBUILD"), 1, MinusChars(24)},
    {Names("ActiveFP", "FPAction"), 2, Fixed(0)},
    {Names("FPNumber"), 2, Fixed(1)},
    {Names("FPMode", "FPMode1"), 2, Fixed(4)},
    {Names("FPName"), 2, Fixed(10)},
    {Names("ActiveFP1"), 2, Fixed(21)},
    {Names("FPBUILDBranch"), 2, Fixed(23)},
    {Names("ActiveFP2", "FPAction1"), 4, Fixed(0)},
    {Names("FPNumber1"), 4, Fixed(1)},
    {Names("FPMode2", "FPMode3"), 4, Fixed(4)},
    {Names("FPName1"), 4, Fixed(10)},
    {Names("ActiveFP3"), 4, Fixed(21)},
    {Names("FPBUILDBranch1"), 4, Fixed(23)},
    {Names("ActiveFP4", "FPAction2"), 6, Fixed(0)},
    {Names("FPNumber2"), 6, Fixed(1)},
    {Names("FPMode4", "FPMode5"), 6, Fixed(4)},
    {Names("FPName2"), 6, Fixed(10)},
    {Names("ActiveFP5"), 6, Fixed(21)},
    {Names("FPBUILDBranch2"), 6, Fixed(23)},
    {Names("FPNameInput"), 8, Fixed(0)},
    {Names("NEWFPNumber"), 8, Fixed(1)},
    {Names("NEWFPText", "FULLText"), 8, Fixed(9)},
    {Names("P"), 9, Fixed(18)},
    {Names("FPMENUPageNumber"), 9, Fixed(19)},
};

constexpr CduEntry kOffsetEntries[] = {
    {Names("INITWAYPT_INCR_DECR"), 2, Fixed(0)},
    {Names("INITWAYPTNumber1", "INITWAYPTNumber2"), 2, Fixed(1)},
    {Names("BRACKETS_INIT_WP_ID"), 4, Fixed(0)},
    {Names("INITWAYPTIdent1", "INITWAYPTIdent2"), 4, Fixed(1)},
    {Names("BRACKETS_FIRSTCOORD"), 6, Fixed(0)},
    {Names("OFFSETWAYPTUTM", "OFFSETWAYPTLat"), 6, Fixed(1)},
    {Names("BRACKETS_SECONDCOORD"), 8, Fixed(0)},
    {Names("OFFSETWAYPTMGRS", "OFFSETWAYPTLong"), 8, Fixed(1)},
    {Names("OFFSETWAYPTCoordFormat1", "OFFSETWAYPTCoordFormat2"), 2, MinusChars(24)},
    {Names("BRACKETS_MH_DIS"), 4, MinusChars(24)},
    {Names("OFFSETWAYPTMH1", "OFFSETWAYPTMH2"), 5, MinusChars(18)},
    {Names("OFFSETDIV"), 5, Fixed(18)},
    {Names("OFFSETWAYPTDIS1", "OFFSETWAYPTDIS2"), 5, Fixed(19)},
    {Names("TARGET_MARK"), 6, Fixed(23)},
    {Names("NEW_WAYPT_NUM"), 6, MinusChars(23)},
    {Names("BRACKETS_WPNUM_LTR"), 8, Fixed(23)},
    {Names("OFFSETWAYPTNumber1", "OFFSETWAYPTNumber2"), 8, MinusChars(23)},
};

// Grid and latitude items share row 6, area and longitude items row 8.
constexpr CduEntry kFromEntries[] = {
    {Names("FROM_CF_RTRY"), 2, Fixed(23)},
    {Names("FROM_CoordFormat0", "FROM_CoordFormat1"), 2, MinusChars(23)},
    {Names("FROM_DataEntry0"), 2, Fixed(0)},
    {Names("FROM_DataEntry1"), 4, Fixed(0)},
    {Names("FROM_WptNumber", "FROM_WptNumber1"), 2, Fixed(1)},
    {Names("FROM_WptIdent", "FROM_WptIdent1"), 4, Fixed(1)},
    {Names("FROM_PointGrid", "FROM_PointGrid1", "FROM_Lat", "FROM_Lat1"), 6, Fixed(1)},
    {Names("FROM_PointArea", "FROM_PointArea1", "FROM_Long", "FROM_Long1"), 8, Fixed(1)},
};

// The anchor point on the left half, the steerpoint on the right half, the HUD line on row 8.
constexpr CduEntry kAnchorEntries[] = {
    {Names("ANCHORNumberEntry"), 2, Fixed(0)},
    {Names("ANCHORNumber2"), 2, Fixed(1)},
    {Names("ANCHORIdentEntry"), 4, Fixed(0)},
    {Names("ANCHORIdent2"), 4, Fixed(1)},
    {Names("TTG"), 5, Fixed(1)},
    {Names("ANCHORTTG1", "ANCHORTTG2", "ANCHORTTG3"), 5, Fixed(5)},
    {Names("DMH"), 6, Fixed(1)},
    {Names("ANCHORDMH2"), 6, Fixed(5)},
    {Names("DIS"), 7, Fixed(1)},
    {Names("ANCHORDIS2"), 7, MinusChars(9)},
    {Names("STRIdentEntry"), 2, Fixed(23)},
    {Names("STRIdent1", "STRIdent2"), 2, MinusChars(23)},
    {Names("STRTTG1", "STRTTG2", "STRTTG3"), 5, MinusChars(23)},
    {Names("STRDMH1", "STRDMH2", "STRDMH3"), 6, MinusChars(23)},
    {Names("STRDIS1", "STRDIS2", "STRDIS3"), 7, MinusChars(23)},
    {Names("HUD_IND"), 8, Fixed(0)},
    {Names("HUD_OFF", "HUD_ON"), 8, Fixed(5)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutFPBUILD{.title = "PageNameFPBUILD", .entries = kFpbuildEntries};
constexpr CduPageLayout kCduLayoutFPMENU{.title = "PageNameFPMENU", .entries = kFpmenuEntries};
constexpr CduPageLayout kCduLayoutOFFSET{.title = "PageNameOFFSET", .entries = kOffsetEntries};
constexpr CduPageLayout kCduLayoutFROM{.title = "PageNameFROM", .entries = kFromEntries};
constexpr CduPageLayout kCduLayoutANCHOR{.title = "PageNameANCHOR", .entries = kAnchorEntries};

}  // namespace kestrune
