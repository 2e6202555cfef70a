#include "cdu/cdu_layout.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cdu/cdu_pages.h"
#include "cdu/cdu_text.h"
#include "indication/name_index.h"

namespace kestrune {
namespace {

using namespace cdu;

constexpr CduEntry kCommonBlock[] = {
    {Names("Asterisk"), 0, Fixed(0)},
    {Names("PAGE"), 9, Fixed(18)},
    {Names("PAGE_NUM"), 9, Fixed(19)},
    {Names("ScratchString"), 9, Fixed(1), Always(), PlaceThenSetCursor()},
    {Names("Cursor"), 9, CursorColumn()},
    {Prefix("ANN"), 1, AnnColumn(), Always(), PlaceThenAdvanceAnn()},
    {Names("NUM"), 1, Fixed(0)},
    {Names("ScratchBorders"), 9, Fixed(0), Always(), ScratchBorders()},
    {Names("CurrFlightPlanLetter0", "CurrFlightPlanLetter1"), 0, Fixed(9)},
    {Names("CurrFlightPlanNumber"), 0, Fixed(10)},
    {Names("CurrSteerPointNumber"), 0, Fixed(13)},
    {Names("CurrSteerPointAsterisk"), 0, Fixed(13)},
    {Names("DTSAS_EGI_STATUS"), 0, MinusBytes(23)},
};

// Running state of one layout call. Columns are 64-bit so that no value length can overflow them.
struct LayoutState {
  int64_t cursorColumn = 1;
  int64_t annColumn = 1;
  std::array<int, kCduPageVarCount> vars{};
};

bool NameIsOneOf(const CduNames& names, std::string_view name) {
  for (std::string_view candidate : names) {
    if (candidate.empty()) break;
    if (candidate == name) return true;
  }
  return false;
}

// name.starts_with(prefix) for the tables' short prefixes, compared in place: every item tries the common block's
// prefix entry, and a library call per item costs more than the few bytes it compares.
bool StartsWith(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (name[i] != prefix[i]) return false;
  }
  return true;
}

bool VarIndexValid(int var) { return var >= 0 && var < kCduPageVarCount; }

bool ConditionHolds(const CduCondition& when, const IndicationNode& previous, const LayoutState& state) {
  switch (when.kind) {
    case CduConditionKind::kAlways:
      return true;
    case CduConditionKind::kVarEquals:
      return VarIndexValid(when.var) && state.vars[static_cast<size_t>(when.var)] == when.value;
    case CduConditionKind::kPreviousNameIs:
      return NameIsOneOf(when.names, previous.name);
  }
  return false;
}

int64_t ColumnFor(const CduColumn& column, const IndicationNode& item, const IndicationNode& previous,
                  const LayoutState& state) {
  switch (column.kind) {
    case CduColumnKind::kFixed:
      return column.n;
    case CduColumnKind::kMinusChars:
      return int64_t{column.n} - CountValueChars(&item);
    case CduColumnKind::kMinusBytes:
      return int64_t{column.n} - CduValueBytes(&item);
    case CduColumnKind::kMinusPoint: {
      if (!item.value) return column.n;
      return int64_t{column.n} - FindDecimalPoint(item.value->text.c_str(), CduValueBytes(&item));
    }
    case CduColumnKind::kCursorColumn:
      return state.cursorColumn;
    case CduColumnKind::kAnnColumn:
      return state.annColumn;
    case CduColumnKind::kPreviousBytesPlus1:
      return int64_t{CduValueBytes(&previous)} + 1;
  }
  return -1;
}

void PlaceAt(int row, int64_t column, const IndicationNode& item, CduScreen& screen) {
  if (column < 0 || column >= kCduColumns) return;
  PlaceCduText(row, static_cast<int>(column), &item, screen);
}

void ApplyEntry(const CduEntry& entry, const IndicationNode& item, const IndicationNode& previous,
                LayoutState& state, CduScreen& screen) {
  if (entry.effect.kind == CduEffectKind::kScratchBorders) {
    screen.cells[9][0] = '[';
    screen.cells[9][16] = ']';
    return;
  }
  PlaceAt(entry.row, ColumnFor(entry.column, item, previous, state), item, screen);
  int64_t bytes = CduValueBytes(&item);  // a missing value counts as 0 bytes
  switch (entry.effect.kind) {
    case CduEffectKind::kPlaceThenSetCursor:
      state.cursorColumn = bytes + 1;
      break;
    case CduEffectKind::kPlaceThenAdvanceAnn:
      state.annColumn += bytes + 1;
      break;
    case CduEffectKind::kPlaceThenSetVar:
      if (VarIndexValid(entry.effect.var)) state.vars[static_cast<size_t>(entry.effect.var)] = entry.effect.value;
      break;
    default:
      break;
  }
}

// Applies the first entry of `entries` that takes the item; true when one did.
bool ApplyFirstMatch(std::span<const CduEntry> entries, const IndicationNode& item, const IndicationNode& previous,
                     LayoutState& state, CduScreen& screen) {
  for (const CduEntry& entry : entries) {
    if (!CduMatcherMatches(entry.match, item.name)) continue;
    if (!ConditionHolds(entry.when, previous, state)) continue;
    ApplyEntry(entry, item, previous, state, screen);
    return true;
  }
  return false;
}

}  // namespace

std::span<const CduEntry> CduCommonBlock() { return kCommonBlock; }

bool CduMatcherMatches(const CduMatcher& matcher, std::string_view name) {
  switch (matcher.kind) {
    case CduMatchKind::kNames:
      return NameIsOneOf(matcher.names, name);
    case CduMatchKind::kPrefix:
      return StartsWith(name, matcher.names[0]);
    case CduMatchKind::kPrefixThenDigit: {
      std::string_view prefix = matcher.names[0];
      if (!StartsWith(name, prefix) || name.size() <= prefix.size()) return false;
      char next = name[prefix.size()];
      return next >= matcher.digitLow && next <= matcher.digitHigh;
    }
  }
  return false;
}

namespace {

// The entries of a layout that can take an item, found without walking the whole table: the common block and the
// page's entries are numbered in the order they are tried, whole-name matchers are looked up by the item's name,
// and the few prefix matchers are tried on every item. The first candidate, in table order, whose condition holds
// takes the item, exactly as a walk of the table would find it.
class LayoutIndex {
 public:
  explicit LayoutIndex(const CduPageLayout& layout) {
    entries_.assign(std::begin(kCommonBlock), std::end(kCommonBlock));
    entries_.insert(entries_.end(), layout.entries.begin(), layout.entries.end());
    std::vector<std::pair<std::string_view, uint16_t>> named;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const CduMatcher& match = entries_[i].match;
      if (match.kind != CduMatchKind::kNames) {
        prefixEntries_.push_back(static_cast<uint16_t>(i));
        continue;
      }
      for (std::string_view name : match.names) {
        if (name.empty()) break;  // the alternatives end at the first empty one
        named.emplace_back(name, static_cast<uint16_t>(i));
      }
    }
    // Every distinct name with its entries in table order, each entry once; the index gives each name's range.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::string_view, uint32_t>> ranges;
    for (size_t i = 0; i < named.size();) {
      const size_t first = candidates_.size();
      size_t end = i;
      for (; end < named.size() && named[end].first == named[i].first; ++end) candidates_.push_back(named[end].second);
      std::sort(candidates_.begin() + static_cast<ptrdiff_t>(first), candidates_.end());
      candidates_.erase(std::unique(candidates_.begin() + static_cast<ptrdiff_t>(first), candidates_.end()),
                        candidates_.end());
      ranges.emplace_back(named[i].first, static_cast<uint32_t>(ranges_.size()));
      ranges_.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(candidates_.size() - first)});
      i = end;
    }
    names_ = NameIndex(ranges);
  }

  // The first entry that takes `item` (after `previous`, in `state`), or null.
  const CduEntry* Take(const IndicationNode& item, const IndicationNode& previous, const LayoutState& state) const {
    const std::string_view name = item.name;
    const uint32_t found = names_.Find(name, item.name.NameHash());
    const Range range = found != NameIndex::kNotFound ? ranges_[found] : Range{};
    const uint16_t* named = candidates_.data() + range.first;
    const uint16_t* namedEnd = named + range.count;
    auto prefix = prefixEntries_.begin();
    while (named != namedEnd || prefix != prefixEntries_.end()) {
      uint16_t next;
      if (prefix == prefixEntries_.end() || (named != namedEnd && *named < *prefix)) {
        next = *named++;
      } else {
        next = *prefix++;
        if (!CduMatcherMatches(entries_[next].match, name)) continue;
      }
      const CduEntry& entry = entries_[next];
      if (ConditionHolds(entry.when, previous, state)) return &entry;
    }
    return nullptr;
  }

 private:
  struct Range {
    uint16_t first = 0;
    uint16_t count = 0;
  };

  std::vector<CduEntry> entries_;
  std::vector<uint16_t> prefixEntries_;
  std::vector<uint16_t> candidates_;  // for each name, its entries in table order
  std::vector<Range> ranges_;
  NameIndex names_;  // name -> its range
};

// The index of each of the program's own layouts, built once. Any other layout (a test's own table) is walked.
const LayoutIndex* IndexOf(const CduPageLayout& layout) {
  static const std::unordered_map<const CduPageLayout*, LayoutIndex> indexes = [] {
    std::unordered_map<const CduPageLayout*, LayoutIndex> built;
    for (const CduLayoutRef& ref : AllCduPageLayouts()) {
      if (ref.layout != nullptr) built.try_emplace(ref.layout, *ref.layout);
    }
    return built;
  }();
  const auto found = indexes.find(&layout);
  return found != indexes.end() ? &found->second : nullptr;
}

}  // namespace

int RunCduPageLayout(const CduPageLayout& layout, const IndicationNode* items, CduScreen& screen) {
  LayoutState state;
  state.vars = layout.varStart;
  const LayoutIndex* index = IndexOf(layout);
  const IndicationNode* previous = items;  // the first item is its own previous item
  for (const IndicationNode* item = items; item != nullptr; previous = item, item = item->next) {
    if (item->name.empty()) continue;  // skipped, but still the previous item of the next one
    if (SameName(item->name, layout.title)) {
      PlaceAt(0, layout.titleColumn, *item, screen);
      continue;
    }
    if (index != nullptr) {
      if (const CduEntry* entry = index->Take(*item, *previous, state)) ApplyEntry(*entry, *item, *previous, state, screen);
      continue;
    }
    if (ApplyFirstMatch(kCommonBlock, *item, *previous, state, screen)) continue;
    ApplyFirstMatch(layout.entries, *item, *previous, state, screen);
  }
  return 1;
}

}  // namespace kestrune
