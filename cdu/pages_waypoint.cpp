// CDU page tables: the waypoint pages WAYPT and WPTATT.
#include "cdu/cdu_pages.h"

namespace kestrune {
namespace {

using namespace cdu;

// WAYPT serves two forms of the page with one table. WaypointMode starts at 1; the first WPT or SCALE item switches
// it to 2 (even when it has no value), which moves WAYPTNumber1, WAYPTIdent1, DTOT and the WAYPT_DTOT pair.
constexpr int kWaypointMode = 0;

constexpr CduEntry kWayptEntries[] = {
    {Names("WAYPTNumber1"), 2, Fixed(1), IfVar(kWaypointMode, 1)},
    {Names("WAYPTIdent1"), 2, MinusChars(23), IfVar(kWaypointMode, 1)},
    {Names("WAYPT_INCR_DECR"), 2, Fixed(0)},
    {Names("FROM_TITLE"), 1, Fixed(14)},
    {Names("FROM_NUMBER"), 1, Fixed(19)},
    {Names("BRACKETS_EL"), 4, Fixed(0)},
    {Names("STEERPTIndicator"), 2, Fixed(6)},
    {Names("EL"), 4, Fixed(1)},
    {Names("WAYPT_EL3"), 4, Fixed(4)},
    {Names("WAYPT_CR_FLAG", "WAYPT_CR_FLAG1"), 5, Fixed(1)},
    {Names("BRACKETS_WPT_NAME"), 2, Fixed(23)},
    {Names("WAYPTClass4", "WAYPTClass5", "WAYPTClass21"), 3, MinusChars(23)},
    {Names("DTOT"), 4, MinusChars(24), IfVar(kWaypointMode, 1)},
    {Names("WAYPT_DTOT", "WAYPT_DTOT1"), 4, Fixed(10), IfVar(kWaypointMode, 1)},
    {Names("TGTSYM_NEW_WPT"), 6, Fixed(23)},
    {Names("NEW_WAYPT_NUM"), 6, MinusChars(23)},
    {Names("WND"), 7, Fixed(12)},
    {Names("WAYPTWindDirection1", "WAYPTWindDirection2"), 7, MinusChars(19)},
    {Names("WAYPTWindSpeed1", "WAYPTWindSpeed2"), 7, Fixed(20)},
    {Names("WAYPTCoordFormat", "WAYPTCoordFormat1"), 8, MinusChars(24)},
    {Names("WAYPTDATA_ENTRY"), 6, Fixed(0)},
    {Names("WAYPTLat", "WAYPTUTM"), 6, Fixed(1)},
    {Names("WAYPTDATA_ENTRY1"), 8, Fixed(0)},
    {Names("WAYPTLong", "WAYPTMGRS"), 8, Fixed(1)},
    {Names("WPT"), 1, Fixed(1), Always(), PlaceThenSetVar(kWaypointMode, 2)},
    {Names("WAYPTNumber1"), 1, Fixed(5), IfVar(kWaypointMode, 2)},
    {Names("WAYPTIdent1"), 1, Fixed(11), IfVar(kWaypointMode, 2)},
    {Names("SCALE"), 2, Fixed(0), Always(), PlaceThenSetVar(kWaypointMode, 2)},
    {Names("WAYPTScale", "WAYPTScale1", "WAYPTScale2", "WAYPTScale3"), 3, Fixed(1)},
    {Names("STEER"), 4, Fixed(0)},
    {Names("WAYPTSteer", "WAYPTSteer1", "WAYPTSteer2", "WAYPTSteer3"), 5, Fixed(1)},
    {Names("DTTG"), 6, Fixed(0)},
    {Names("WAYPT_DTTG", "WAYPT_DTTG1"), 6, MinusChars(15)},
    {Names("DTOT"), 8, Fixed(0), IfVar(kWaypointMode, 2)},
    {Names("WAYPT_DTOT", "WAYPT_DTOT1"), 8, MinusChars(15), IfVar(kWaypointMode, 2)},
    {Names("FLDINFO"), 2, MinusChars(23)},
    {Names("FLDINFO_BR"), 2, Fixed(23)},
    {Names("VNAV_MODE"), 4, MinusChars(24)},
    {Names("WAYPTVNavMode", "WAYPTVNavMode1"), 5, MinusChars(23)},
    {Names("VANGLE"), 6, MinusChars(24)},
    {Names("VANGLEMode", "VANGLEMode1"), 7, MinusChars(23)},
    {Names("VANGLEValue"), 8, MinusChars(23)},
    {Names("VANGLEEntry"), 8, Fixed(23)},
};

constexpr CduEntry kWptattEntries[] = {
    {Names("WPT"), 1, Fixed(1)},
    {Names("WPTATT_WPT_Number"), 1, Fixed(5)},
    {Names("WPTATT_WPT_Name"), 1, Fixed(10)},
    {Names("IN_FP"), 2, MinusChars(21)},
    {Names("WPTATT_FP_Number"), 2, Fixed(21)},
    {Names("SCALE"), 2, Fixed(0)},
    {Names("WPTATTScale", "WPTATTScale1", "WPTATTScale2", "WPTATTScale3"), 3, Fixed(1)},
    {Names("STEER"), 4, Fixed(0)},
    {Names("WPTATTSteer", "WPTATTSteer1", "WPTATTSteer2"), 5, Fixed(1)},
    {Names("VNAV_MODE"), 4, MinusChars(24)},
    {Names("WPTATTVNavMode", "WPTATTVNavMode1"), 5, MinusChars(23)},
    {Names("VANGLE"), 6, MinusChars(24)},
    {Names("VANGLEMode", "VANGLEMode1"), 7, MinusChars(23)},
    {Names("VANGLEValue"), 8, MinusChars(23)},
    {Names("VANGLEEntry"), 8, Fixed(23)},
    {Names("WPTATT_DTTG_ST"), 6, Fixed(0)},
    {Names("WPTATT_DTTG", "WPTATT_DTTG1"), 6, MinusChars(15)},
    {Names("WPTATT_DTOT_ST"), 8, Fixed(0)},
    {Names("WPTATT_DTOT", "WPTATT_DTOT1"), 8, MinusChars(15)},
};

}  // namespace

constexpr CduPageLayout kCduLayoutWAYPT{.title = "PageNameWAYPT", .entries = kWayptEntries, .varStart = {1}};
constexpr CduPageLayout kCduLayoutWPTATT{.title = "PageNameWPTATT", .entries = kWptattEntries};

}  // namespace kestrune
