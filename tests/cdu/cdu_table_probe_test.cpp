// Probes every entry of every page table that exists: for each name an entry answers to, a minimal export (the
// marker, the title, whatever the entry's condition needs, then the item) must put the item at the row and column
// the entry states, through the real dispatcher. Tables added later are covered by themselves, because the probe
// walks AllCduPageLayouts().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdu/cdu_fixture.h"
#include "cdu/cdu_item_list.h"
#include "cdu/cdu_layout.h"
#include "cdu/cdu_pages.h"
#include "cdu/cdu_renderer.h"

namespace kestrune {
namespace {

using testing_cdu::CduScreensEqual;

struct ProbeItem {
  std::string name;
  const char* value;  // null: no value
};

IndicationList BuildList(const std::vector<ProbeItem>& items) {
  IndicationList list;
  IndicationNode* last = nullptr;
  for (const ProbeItem& item : items) {
    testing_cdu::AppendCduItem(list, last, item.name,
                               item.value != nullptr ? std::optional<std::string>(item.value) : std::nullopt);
  }
  return list;
}

// The names an entry answers to, one per alternative (prefix matchers get a made-up tail).
std::vector<std::string> ProbeNames(const CduMatcher& matcher) {
  std::vector<std::string> names;
  switch (matcher.kind) {
    case CduMatchKind::kNames:
      for (std::string_view name : matcher.names) {
        if (!name.empty()) names.emplace_back(name);
      }
      break;
    case CduMatchKind::kPrefix:
      names.push_back(std::string(matcher.names[0]) + "PROBE");
      break;
    case CduMatchKind::kPrefixThenDigit:
      names.push_back(std::string(matcher.names[0]) + matcher.digitLow);
      names.push_back(std::string(matcher.names[0]) + matcher.digitHigh + "7");
      break;
  }
  return names;
}

bool SameCondition(const CduCondition& a, const CduCondition& b) {
  return a.kind == b.kind && a.var == b.var && a.value == b.value && a.names == b.names;
}

struct Probe {
  std::vector<ProbeItem> items;
  CduScreen expected;
  bool wholeScreen = true;
  std::string problem;
};

void Expect(Probe& probe, int row, int column, uint16_t cell) {
  if (row < 0 || row >= kCduRows || column < 0 || column >= kCduColumns) {
    probe.problem = "the entry's column or row is off the screen even for a one-cell value";
    return;
  }
  probe.expected.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = cell;
}

// Builds the export and expected screen that probe `name` of entry `entry` of `all` (title entry first).
Probe MakeProbe(const CduLayoutRef& ref, const std::vector<CduEntry>& all, size_t entry, const std::string& name) {
  const CduPageLayout& layout = *ref.layout;
  const CduEntry& e = all[entry];
  Probe probe;
  probe.items.push_back({"LowerLeftCornerCDU", nullptr});
  bool titleEntry = entry == 0;
  probe.items.push_back({titleEntry ? name : std::string(layout.title), titleEntry ? "X" : nullptr});
  if (titleEntry) Expect(probe, 0, layout.titleColumn, 'X');
  if (ref.pageNum != 0) {  // the wind pages render only with a PAGE_NUM choosing the layout
    static const char* const kDigits[] = {"0", "1", "2"};
    probe.items.push_back({"PAGE_NUM", kDigits[ref.pageNum]});
    Expect(probe, 9, 19, static_cast<uint16_t>('0' + ref.pageNum));
  }
  if (titleEntry) return probe;
  if (e.when.kind == CduConditionKind::kVarEquals &&
      layout.varStart[static_cast<size_t>(e.when.var)] != e.when.value) {
    const CduEntry* setter = nullptr;
    for (const CduEntry& candidate : all) {
      if (candidate.effect.kind == CduEffectKind::kPlaceThenSetVar && candidate.effect.var == e.when.var &&
          candidate.effect.value == e.when.value && candidate.match.kind == CduMatchKind::kNames) {
        setter = &candidate;
        break;
      }
    }
    if (setter == nullptr) {
      probe.problem = "no entry sets the page variable this entry's condition needs";
      return probe;
    }
    probe.items.push_back({std::string(setter->match.names[0]), nullptr});
  }
  bool previousNeedsBytes = e.column.kind == CduColumnKind::kPreviousBytesPlus1;
  if (e.when.kind == CduConditionKind::kPreviousNameIs) {
    probe.items.push_back({std::string(e.when.names[0]), previousNeedsBytes ? "abc" : nullptr});
    probe.wholeScreen = !previousNeedsBytes;  // the named previous item may place its own value
  } else if (previousNeedsBytes) {
    probe.items.push_back({"ProbeFillerMatchesNothing", "abc"});
  }

  if (e.effect.kind == CduEffectKind::kScratchBorders) {
    probe.items.push_back({name, nullptr});
    Expect(probe, 9, 0, '[');
    Expect(probe, 9, 16, ']');
    return probe;
  }
  switch (e.column.kind) {
    case CduColumnKind::kFixed:
      probe.items.push_back({name, "X"});
      Expect(probe, e.row, e.column.n, 'X');
      break;
    case CduColumnKind::kMinusChars:  // one two-byte character and a letter: 3 bytes, 2 cells
      probe.items.push_back({name, "\xC2\xB0X"});
      Expect(probe, e.row, e.column.n - 2, 0xB0C2);
      Expect(probe, e.row, e.column.n - 1, 'X');
      break;
    case CduColumnKind::kMinusBytes:
      probe.items.push_back({name, "X"});
      Expect(probe, e.row, e.column.n - 1, 'X');
      break;
    case CduColumnKind::kMinusPoint:
      probe.items.push_back({name, "1."});
      Expect(probe, e.row, e.column.n - 1, '1');
      Expect(probe, e.row, e.column.n, '.');
      break;
    case CduColumnKind::kCursorColumn:
    case CduColumnKind::kAnnColumn:
      probe.items.push_back({name, "X"});
      Expect(probe, e.row, 1, 'X');
      break;
    case CduColumnKind::kPreviousBytesPlus1:
      probe.items.push_back({name, "X"});
      Expect(probe, e.row, 4, 'X');
      break;
  }
  return probe;
}

TEST(CduTableProbe, EveryEntryPlacesWhereItsRowSays) {
  PacketHeader header;
  InitPacketHeader(header);
  int probed = 0;
  for (const CduLayoutRef& ref : AllCduPageLayouts()) {
    const CduPageLayout& layout = *ref.layout;
    if (!CduLayoutIsReady(layout)) continue;
    SCOPED_TRACE(std::string(ref.title) + (ref.pageNum != 0 ? " page " + std::to_string(ref.pageNum) : ""));
    ASSERT_EQ(layout.title, ref.title) << "the layout's title differs from the title that selects it";

    std::vector<CduEntry> all;
    all.push_back({cdu::Names(layout.title), 0, cdu::Fixed(layout.titleColumn)});
    for (const CduEntry& e : CduCommonBlock()) all.push_back(e);
    for (const CduEntry& e : layout.entries) all.push_back(e);

    for (size_t i = 0; i < all.size(); ++i) {
      const CduEntry& e = all[i];
      ASSERT_TRUE(e.row >= 0 && e.row < kCduRows) << "entry " << i << " row " << e.row;
      for (int var : {e.when.var, e.effect.var}) ASSERT_TRUE(var >= 0 && var < kCduPageVarCount) << "entry " << i;
      int reachable = 0;
      for (const std::string& name : ProbeNames(e.match)) {
        bool shadowed = false;
        for (size_t j = 0; j < i && !shadowed; ++j) {
          shadowed = CduMatcherMatches(all[j].match, name) &&
                     (all[j].when.kind == CduConditionKind::kAlways || SameCondition(all[j].when, e.when));
        }
        if (shadowed) continue;
        ++reachable;
        Probe probe = MakeProbe(ref, all, i, name);
        ASSERT_TRUE(probe.problem.empty()) << name << ": " << probe.problem;
        IndicationList list = BuildList(probe.items);
        CduScreen screen;
        ASSERT_EQ(RenderCduScreen(header, list.get(), screen), 1) << name;
        if (probe.wholeScreen) {
          EXPECT_TRUE(CduScreensEqual(probe.expected, screen)) << "entry " << i << " name " << name;
        } else {
          for (int r = 0; r < kCduRows; ++r) {
            for (int c = 0; c < kCduColumns; ++c) {
              uint16_t want = probe.expected.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
              if (want == 0) continue;
              EXPECT_EQ(screen.cells[static_cast<size_t>(r)][static_cast<size_t>(c)], want) << name;
            }
          }
        }
        ++probed;
      }
      EXPECT_GT(reachable, 0) << "entry " << i << " can never be reached: earlier entries take all its names";
    }
  }
  EXPECT_GT(probed, 0);
}

}  // namespace
}  // namespace kestrune
