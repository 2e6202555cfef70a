#include "ded/ded_renderer.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "indication/display_lock.h"
#include "indication/name_index.h"

namespace kestrune {
namespace {

bool TestHolds(const DedPageTest& test, const IndicationNode& first) {
  if (!test.firstName.empty() && first.name != test.firstName) return false;
  if (!test.firstValue.empty() && (!first.value || first.value->text != test.firstValue)) return false;
  if (!test.thirdName.empty() && !ThirdItemNameIs(&first, test.thirdName)) return false;
  return true;
}

const DedEntry* FindEntryByWalk(const DedPage& page, std::string_view name) {
  for (const DedEntry& entry : page.entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Each of the program's own pages indexed by entry name (the first entry of a name), built once; any other page
// (a test's own table) is walked.
const NameIndex* IndexOf(const DedPage& page) {
  static const std::unordered_map<const DedPage*, NameIndex> indexes = [] {
    std::unordered_map<const DedPage*, NameIndex> built;
    for (const DedPage* known : DedPages()) {
      std::vector<std::pair<std::string_view, uint32_t>> names;
      for (size_t i = 0; i < known->entries.size(); ++i) names.emplace_back(known->entries[i].name, i);
      built.try_emplace(known, names);
    }
    return built;
  }();
  const auto found = indexes.find(&page);
  return found != indexes.end() ? &found->second : nullptr;
}

const DedEntry* FindEntry(const DedPage& page, const NameIndex* index, const IndicationText& name) {
  if (index == nullptr) return FindEntryByWalk(page, name);
  const uint32_t found = index->Find(name, name.NameHash());
  return found != NameIndex::kNotFound ? &page.entries[found] : nullptr;
}

}  // namespace

bool ThirdItemNameIs(const IndicationNode* list, std::string_view text) {
  if (list == nullptr || list->next == nullptr || list->next->next == nullptr) return false;
  return list->next->next->name == text;
}

const DedPage* SelectDedPage(const IndicationNode* list) {
  if (list == nullptr) return nullptr;
  for (const DedPageTest& test : DedPageTests()) {
    if (TestHolds(test, *list)) return test.page;
  }
  return nullptr;
}

int LayOutDedPage(const DedPage& page, const IndicationNode* list, DedScreen& screen) {
  const NameIndex* index = IndexOf(page);
  for (const IndicationNode* item = list; item != nullptr; item = item->next) {
    if (item->name.empty()) continue;
    const DedEntry* entry = FindEntry(page, index, item->name);
    if (entry == nullptr) continue;
    PlaceDedText(entry->row, entry->column, item, screen, entry->attribute);
  }
  return 1;
}

int RenderDedScreen(const PacketHeader& /*header*/, const IndicationNode* list, uint8_t* screenArea) {
  if (list == nullptr || screenArea == nullptr) return 0;

  DedScreen screen{};
  int result = 0;
  if (const DedPage* page = SelectDedPage(list)) result = LayOutDedPage(*page, list, screen);

  DisplayLockGuard lock;
  std::memcpy(screenArea, screen.data(), screen.size());
  return result;
}

}  // namespace kestrune
