#pragma once
// The CDU layout engine and the vocabulary in which every page layout is written.
//
// A page layout is one constant table of data, `CduPageLayout`; no page has code of its own. The engine walks the
// export's items in list order (from the title item on) and skips items with an empty name. Each item is tested
// against the title entry, then the common block shared by every page, then the page's own entries, in order; the
// first entry whose matcher matches and whose condition holds does its effect, and the item is done. Items that
// match nothing are ignored. A layout always returns 1.
//
// Writing a page table (see pages_waypoint.cpp for a complete example):
//
//   using namespace kestrune::cdu;
//   constexpr CduEntry kFooEntries[] = {
//       // matcher                          row  column            condition              effect
//       {Names("FOO_TITLE"),                 1,  Fixed(14)},
//       {Names("FOO_A", "FOO_A1"),           2,  MinusChars(24)},          // "24 - chars": ends in column 23
//       {Names("FOO_B"),                     3,  MinusBytes(23)},          // "23 - bytes"
//       {Names("FOO_VAL"),                   4,  MinusPoint(11)},          // first "." in column 11
//       {Names("FOO_NEXT"),                  3,  PreviousBytesPlus1()},    // right behind the item before it
//       {Names("FOO_ST"),                    2,  Fixed(5),         IfPrevious("STATUS_LINE2")},
//       {Names("FOO_ST"),                    4,  Fixed(19),        IfPrevious("MSN")},
//       {PrefixThenDigit("BLOCK_NUM", '1', '8'), 8, Fixed(12)},
//       {Names("WPT"),                       1,  Fixed(1),         Always(),              PlaceThenSetVar(0, 2)},
//       {Names("DTOT"),                      8,  Fixed(0),         IfVar(0, 2)},
//   };
//   constexpr CduPageLayout kCduLayoutFOO{.title = "PageNameFOO", .entries = kFooEntries};
//
// Vocabulary:
//   matchers   Names("A", "B", ...)       the whole name equals one of the alternatives (byte for byte, case
//                                          sensitive; up to kCduMaxNames alternatives)
//              Prefix("ANN")               the name begins with the text (the common block's annunciators)
//              PrefixThenDigit(p, lo, hi)  the name begins with p and the character right after p is a digit
//                                          from lo to hi; later characters are not looked at (BLOCK_NUM1..8)
//   columns    Fixed(n)                    column n
//              MinusChars(n)               n - chars: the value's last cell falls in column n - 1
//              MinusBytes(n)               n - bytes: the same on the value's byte length
//              MinusPoint(n)               n - point: the value's first "." in column n; no "." starts at n
//              CursorColumn()              the running cursor column (starts at 1)
//              AnnColumn()                 the running annunciator column (starts at 1)
//              PreviousBytesPlus1()        byte length of the previous item's value + 1
//   conditions Always()                    (the default)
//              IfVar(var, value)           page variable `var` holds `value`
//              IfPrevious("A", "B", ...)   the previous item's whole name is one of these; the previous item is
//                                          the item just before in the list, empty-named items included, and the
//                                          title item is its own previous item
//   effects    Place()                     (the default) PlaceCduText at the row and column
//              PlaceThenSetCursor()        place, then CursorColumn := bytes + 1
//              PlaceThenAdvanceAnn()       place, then AnnColumn := AnnColumn + bytes + 1
//              PlaceThenSetVar(var, v)     place, then page variable `var` := v (whether or not anything was placed)
//              ScratchBorders()            value unused: cell (9, 0) := "[" and cell (9, 16) := "]"
//
// chars is CountValueChars of the item, bytes the byte length of its value, point FindDecimalPoint of its value.
// A missing value counts as 0 bytes everywhere: it places nothing, but running columns and variables still move.
// A column or row off the screen, or a value that does not fit, places nothing (PlaceCduText's rules).
// Page variables are numbered 0 to kCduPageVarCount - 1; each layout gives their start values in `varStart`
// (0 unless given) and names them with its own constants.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "cdu/cdu_screen.h"
#include "indication/indication.h"

namespace kestrune {

inline constexpr int kCduMaxNames = 6;
inline constexpr int kCduPageVarCount = 4;

// A list of up to kCduMaxNames names; unused slots are empty.
using CduNames = std::array<std::string_view, kCduMaxNames>;

enum class CduMatchKind : uint8_t { kNames, kPrefix, kPrefixThenDigit };
struct CduMatcher {
  CduMatchKind kind = CduMatchKind::kNames;
  CduNames names{};  // kPrefix and kPrefixThenDigit use names[0] as the prefix
  char digitLow = 0;
  char digitHigh = 0;
};

enum class CduColumnKind : uint8_t {
  kFixed,
  kMinusChars,
  kMinusBytes,
  kMinusPoint,
  kCursorColumn,
  kAnnColumn,
  kPreviousBytesPlus1,
};
struct CduColumn {
  CduColumnKind kind = CduColumnKind::kFixed;
  int n = 0;
};

enum class CduConditionKind : uint8_t { kAlways, kVarEquals, kPreviousNameIs };
struct CduCondition {
  CduConditionKind kind = CduConditionKind::kAlways;
  int var = 0;
  int value = 0;
  CduNames names{};
};

enum class CduEffectKind : uint8_t { kPlace, kPlaceThenSetCursor, kPlaceThenAdvanceAnn, kPlaceThenSetVar, kScratchBorders };
struct CduEffect {
  CduEffectKind kind = CduEffectKind::kPlace;
  int var = 0;
  int value = 0;
};

// One row of a page table.
struct CduEntry {
  CduMatcher match;
  int row = 0;
  CduColumn column{};
  CduCondition when{};
  CduEffect effect{};
};

// One page layout. A layout whose title is empty has no table yet: the dispatcher treats its page as unknown.
struct CduPageLayout {
  std::string_view title;  // the title item, placed at (0, titleColumn) by the first entry of the common block
  int titleColumn = 1;
  std::span<const CduEntry> entries;  // the page's own entries, tested after the common block
  std::array<int, kCduPageVarCount> varStart{};
};

// The layout with no table yet (see cdu_pages.h).
inline constexpr CduPageLayout kCduLayoutPending{};

inline bool CduLayoutIsReady(const CduPageLayout& layout) { return !layout.title.empty(); }

// Runs one page layout over `items` (the title item first) into `screen`, which the caller has zeroed. Returns 1.
int RunCduPageLayout(const CduPageLayout& layout, const IndicationNode* items, CduScreen& screen);

// The entries that every layout tests right after its title entry, in order.
std::span<const CduEntry> CduCommonBlock();

// True when `name` satisfies the matcher (exposed for the table probe).
bool CduMatcherMatches(const CduMatcher& matcher, std::string_view name);

// Table vocabulary, for writing page tables (see the top of this file).
namespace cdu {

template <typename... Name>
constexpr CduMatcher Names(Name... names) {
  static_assert(sizeof...(Name) >= 1 && sizeof...(Name) <= kCduMaxNames, "one to kCduMaxNames names per entry");
  return CduMatcher{CduMatchKind::kNames, CduNames{std::string_view(names)...}, 0, 0};
}
constexpr CduMatcher Prefix(std::string_view prefix) {
  return CduMatcher{CduMatchKind::kPrefix, CduNames{prefix}, 0, 0};
}
constexpr CduMatcher PrefixThenDigit(std::string_view prefix, char low, char high) {
  return CduMatcher{CduMatchKind::kPrefixThenDigit, CduNames{prefix}, low, high};
}

constexpr CduColumn Fixed(int column) { return {CduColumnKind::kFixed, column}; }
constexpr CduColumn MinusChars(int n) { return {CduColumnKind::kMinusChars, n}; }
constexpr CduColumn MinusBytes(int n) { return {CduColumnKind::kMinusBytes, n}; }
constexpr CduColumn MinusPoint(int n) { return {CduColumnKind::kMinusPoint, n}; }
constexpr CduColumn CursorColumn() { return {CduColumnKind::kCursorColumn, 0}; }
constexpr CduColumn AnnColumn() { return {CduColumnKind::kAnnColumn, 0}; }
constexpr CduColumn PreviousBytesPlus1() { return {CduColumnKind::kPreviousBytesPlus1, 0}; }

constexpr CduCondition Always() { return {}; }
constexpr CduCondition IfVar(int var, int value) { return {CduConditionKind::kVarEquals, var, value, {}}; }
template <typename... Name>
constexpr CduCondition IfPrevious(Name... names) {
  static_assert(sizeof...(Name) >= 1 && sizeof...(Name) <= kCduMaxNames, "one to kCduMaxNames names");
  return {CduConditionKind::kPreviousNameIs, 0, 0, CduNames{std::string_view(names)...}};
}

constexpr CduEffect Place() { return {}; }
constexpr CduEffect PlaceThenSetCursor() { return {CduEffectKind::kPlaceThenSetCursor, 0, 0}; }
constexpr CduEffect PlaceThenAdvanceAnn() { return {CduEffectKind::kPlaceThenAdvanceAnn, 0, 0}; }
constexpr CduEffect PlaceThenSetVar(int var, int value) { return {CduEffectKind::kPlaceThenSetVar, var, value}; }
constexpr CduEffect ScratchBorders() { return {CduEffectKind::kScratchBorders, 0, 0}; }

}  // namespace cdu
}  // namespace kestrune
