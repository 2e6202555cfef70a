// CDU page tables: WIND and WNDEDIT pages, page 1 and page 2 of each (chosen by PAGE_NUM).
//
// Page 2 of each title opens with the leading rows of its page 1, unchanged and in the same order, so those rows
// are written once and joined in front of each page's own rows. The second WINDTemp of one export arrives from the
// parser as "2.WINDTemp" and is matched by that name.
#include <array>
#include <cstddef>

#include "cdu/cdu_pages.h"
#include "base/table_join.h"

namespace kestrune {
namespace {

using namespace cdu;

// The first 13 rows of WIND page 1, which WIND page 2 begins with too.
constexpr CduEntry kWindLeadingEntries[] = {
    {Names("BRACKETS_ITEM1"), 2, Fixed(0)},
    {Names("BRACKETS_ITEM2"), 4, Fixed(0)},
    {Names("BRACKETS_ITEM3"), 6, Fixed(0)},
    {Names("BRACKETS_ITEM4"), 8, Fixed(0)},
    {Names("WNDDIV"), 1, Fixed(16)},
    {Names("WNDWindDirection1", "WNDWindDirection2"), 1, MinusChars(16)},
    {Names("WNDWindSpeed1", "WNDWindSpeed2"), 1, Fixed(17)},
    {Names("WINDTemp", "WINDTemp1"), 1, MinusChars(24)},
    {Names("WINDMODE"), 2, Fixed(23)},
    {Names("WINDMODE1", "WINDMODE2", "WINDMODE3", "WINDMODE4"), 2, MinusChars(23)},
    {Names("WNDEDIT"), 4, MinusChars(24)},
    {Names("WINDCLRMODE", "WINDCLRMODE1", "WINDCLRMODE2"), 6, MinusChars(24)},
    {Names("LASTE"), 8, MinusChars(24)},
};

constexpr CduEntry kWind1OwnEntries[] = {
    {Names("ALT_WIND_TEMP"), 3, Fixed(1)},
    {Names("WINDALT"), 4, Fixed(2)},
    {Names("WINDDir", "WINDDir1"), 4, Fixed(5)},
    {Names("WINDDIV"), 4, Fixed(8)},
    {Names("WINDSpeed", "WINDSpeed1"), 4, Fixed(9)},
    {Names("2.WINDTemp", "WINDTemp2"), 4, Fixed(12)},
    {Names("WINDALT1"), 6, Fixed(2)},
    {Names("WINDDirSpeed", "WINDDirSpeed1"), 6, Fixed(5)},
    {Names("WINDDIV1"), 6, Fixed(8)},
    {Names("WINDSpeed2", "WINDSpeed3"), 6, Fixed(9)},
    {Names("WINDTemp3", "WINDTemp4", "WINDTemp5"), 6, Fixed(12)},
    {Names("WINDALT2"), 8, Fixed(2)},
    {Names("WINDDirSpeed2", "WINDDirSpeed3"), 8, Fixed(5)},
    {Names("WINDDIV2"), 8, Fixed(8)},
    {Names("WINDSpeed4", "WINDSpeed5"), 8, Fixed(9)},
    {Names("WINDTemp6", "WINDTemp7", "WINDTemp8"), 8, Fixed(12)},
};

constexpr CduEntry kWind2OwnEntries[] = {
    {Names("WINDALT"), 2, Fixed(2)},
    {Names("WINDDirSpeed", "WINDDirSpeed1"), 2, Fixed(5)},
    {Names("WINDDIV"), 2, Fixed(8)},
    {Names("WINDSpeed", "WINDSpeed1"), 2, Fixed(9)},
    {Names("2.WINDTemp", "WINDTemp2"), 2, Fixed(12)},
    {Names("WINDALT1"), 4, Fixed(2)},
    {Names("WINDDirSpeed2", "WINDDirSpeed3"), 4, Fixed(5)},
    {Names("WINDDIV1"), 4, Fixed(8)},
    {Names("WINDSpeed2", "WINDSpeed3"), 4, Fixed(9)},
    {Names("WINDTemp3", "WINDTemp4", "WINDTemp5"), 4, Fixed(12)},
    {Names("WINDALT2"), 6, Fixed(2)},
    {Names("WINDDirSpeed4", "WINDDirSpeed5"), 6, Fixed(5)},
    {Names("WINDDIV2"), 6, Fixed(8)},
    {Names("WINDSpeed4", "WINDSpeed5"), 6, Fixed(9)},
    {Names("WINDTemp6", "WINDTemp7", "WINDTemp8"), 6, Fixed(12)},
    {Names("WINDALT3"), 8, Fixed(2)},
    {Names("WINDDirSpeed6", "WINDDirSpeed7"), 8, Fixed(5)},
    {Names("WINDDIV3"), 8, Fixed(8)},
    {Names("WINDSpeed6", "WINDSpeed7"), 8, Fixed(9)},
    {Names("WINDTemp9", "WINDTemp10", "WINDTemp11"), 8, Fixed(12)},
};

// The first 3 rows of WNDEDIT page 1, which WNDEDIT page 2 begins with too.
constexpr CduEntry kWndeditLeadingEntries[] = {
    {Names("WNDDIV"), 1, Fixed(16)},
    {Names("WNDEDWindDirection1", "WNDEDWindDirection2"), 1, MinusChars(16)},
    {Names("WNDEDWindSpeed1", "WNDEDWindSpeed2"), 1, Fixed(17)},
};

constexpr CduEntry kWndedit1OwnEntries[] = {
    {Names("WINDTemp", "WINDTemp1"), 1, MinusChars(24)},
    {Names("WIND_ALT_TEMP"), 3, Fixed(1)},
    {Names("WIND"), 2, MinusChars(24)},
    {Names("WINDDATA_ENTRY"), 4, Fixed(0)},
    {Names("WINDDirSpeed", "WINDDirSpeed1"), 4, Fixed(1)},
    {Names("WINDDIV"), 4, Fixed(4)},
    {Names("WINDSpeed", "WINDSpeed1"), 4, Fixed(5)},
    {Names("WINDALT"), 4, Fixed(11)},
    {Names("2.WINDTemp", "WINDTemp2"), 4, MinusChars(23)},
    {Names("WINDDATA_ENTRY1"), 4, Fixed(23)},
    {Names("WINDDATA_ENTRY2"), 6, Fixed(0)},
    {Names("WINDDirSpeed2", "WINDDirSpeed3"), 6, Fixed(1)},
    {Names("WINDDIV1"), 6, Fixed(4)},
    {Names("WINDSpeed2", "WINDSpeed3"), 6, Fixed(5)},
    {Names("WINDALT1"), 6, Fixed(11)},
    {Names("WINDTemp3", "WINDTemp4", "WINDTemp5"), 6, MinusChars(23)},
    {Names("WINDDATA_ENTRY3"), 6, Fixed(23)},
    {Names("WINDDATA_ENTRY4"), 8, Fixed(0)},
    {Names("WINDDirSpeed4", "WINDDirSpeed5"), 8, Fixed(1)},
    {Names("WINDDIV2"), 8, Fixed(4)},
    {Names("WINDSpeed4", "WINDSpeed5"), 8, Fixed(5)},
    {Names("WINDALT2"), 8, Fixed(11)},
    {Names("WINDTemp6", "WINDTemp7", "WINDTemp8"), 8, MinusChars(23)},
    {Names("WINDDATA_ENTRY5"), 8, Fixed(23)},
};

// On WNDEDIT page 2 the plain WINDTemp belongs to the line of row 2; only WINDTemp1 stays on row 1.
constexpr CduEntry kWndedit2OwnEntries[] = {
    {Names("WINDTemp1"), 1, MinusChars(24)},
    {Names("WINDDATA_ENTRY"), 2, Fixed(0)},
    {Names("WINDDirSpeed", "WINDDirSpeed1"), 2, Fixed(1)},
    {Names("WINDDIV"), 2, Fixed(4)},
    {Names("WINDSpeed", "WINDSpeed1"), 2, Fixed(5)},
    {Names("WINDALT"), 2, Fixed(11)},
    {Names("WINDTemp", "2.WINDTemp", "WINDTemp2"), 2, MinusChars(23)},
    {Names("WINDDATA_ENTRY1"), 2, Fixed(23)},
    {Names("WINDDATA_ENTRY2"), 4, Fixed(0)},
    {Names("WINDDirSpeed2", "WINDDirSpeed3"), 4, Fixed(1)},
    {Names("WINDDIV1"), 4, Fixed(4)},
    {Names("WINDSpeed2", "WINDSpeed3"), 4, Fixed(5)},
    {Names("WINDALT1"), 4, Fixed(11)},
    {Names("WINDTemp3", "WINDTemp4", "WINDTemp5", "WINDTemp6"), 4, MinusChars(23)},
    {Names("WINDDATA_ENTRY3"), 4, Fixed(23)},
    {Names("WINDDATA_ENTRY4"), 6, Fixed(0)},
    {Names("WINDDirSpeed4", "WINDDirSpeed5"), 6, Fixed(1)},
    {Names("WINDDIV2"), 6, Fixed(4)},
    {Names("WINDSpeed4", "WINDSpeed5"), 6, Fixed(5)},
    {Names("WINDALT2"), 6, Fixed(11)},
    {Names("WINDTemp7", "WINDTemp8", "WINDTemp9"), 6, MinusChars(23)},
    {Names("WINDDATA_ENTRY5"), 6, Fixed(23)},
    {Names("WINDDATA_ENTRY6"), 8, Fixed(0)},
    {Names("WINDDirSpeed6", "WINDDirSpeed7"), 8, Fixed(1)},
    {Names("WINDDIV3"), 8, Fixed(4)},
    {Names("WINDSpeed6", "WINDSpeed7"), 8, Fixed(5)},
    {Names("WINDALT3"), 8, Fixed(11)},
    {Names("WINDTemp10", "WINDTemp11", "WINDTemp12"), 8, MinusChars(23)},
    {Names("WINDDATA_ENTRY7"), 8, Fixed(23)},
};

constexpr auto kWind1Entries = JoinTables(kWindLeadingEntries, kWind1OwnEntries);
constexpr auto kWind2Entries = JoinTables(kWindLeadingEntries, kWind2OwnEntries);
constexpr auto kWndedit1Entries = JoinTables(kWndeditLeadingEntries, kWndedit1OwnEntries);
constexpr auto kWndedit2Entries = JoinTables(kWndeditLeadingEntries, kWndedit2OwnEntries);

}  // namespace

constexpr CduPageLayout kCduLayoutWIND1{.title = "PageNameWIND", .entries = kWind1Entries};
constexpr CduPageLayout kCduLayoutWIND2{.title = "PageNameWIND", .entries = kWind2Entries};
constexpr CduPageLayout kCduLayoutWNDEDIT1{.title = "PageNameWNDEDIT", .entries = kWndedit1Entries};
constexpr CduPageLayout kCduLayoutWNDEDIT2{.title = "PageNameWNDEDIT", .entries = kWndedit2Entries};

}  // namespace kestrune
