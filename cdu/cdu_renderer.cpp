#include "cdu/cdu_renderer.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "cdu/cdu_layout.h"
#include "cdu/cdu_pages.h"
#include "indication/display_lock.h"
#include "indication/name_index.h"

namespace kestrune {
namespace {

constexpr std::string_view kCduMarker = "LowerLeftCornerCDU";
constexpr std::string_view kPageNumName = "PAGE_NUM";

using SubDispatch = int (*)(const IndicationNode* items, CduScreen& screen);

// One title of the dispatcher: it runs either a layout or a sub-dispatch.
struct CduTitle {
  std::string_view title;
  const CduPageLayout* layout;
  SubDispatch subDispatch;
};

// In the order of the tests. The titles are distinct, so the order only decides the time taken.
constexpr CduTitle kCduTitles[] = {
    {"PageNameSTARTUPBIT", &kCduLayoutSTARTUPBIT, nullptr},
    {"PageNameWPINFO", &kCduLayoutWPINFO, nullptr},
    {"PageNameSTRINFO", &kCduLayoutSTRINFO, nullptr},
    {"PageNamePOSINFO", &kCduLayoutPOSINFO, nullptr},
    {"PageNameSYS", &kCduLayoutSYS, nullptr},
    {"PageNameEGI", &kCduLayoutEGI, nullptr},
    {"PageNameLASTE", &kCduLayoutLASTE, nullptr},
    {"PageNameWIND", nullptr, &RenderCduWindPage},
    {"PageNameWNDEDIT", nullptr, &RenderCduWindEditPage},
    {"PageNameINS", &kCduLayoutINS, nullptr},
    {"PageNameALIGN", &kCduLayoutALIGN, nullptr},
    {"PageNameINSSTAT", &kCduLayoutINSSTAT, nullptr},
    {"PageNameALTALGN", &kCduLayoutALTALGN, nullptr},
    {"PageNameUPDATE", &kCduLayoutUPDATE, nullptr},
    {"PageNamePOS", &kCduLayoutPOS, nullptr},
    {"PageNameHARS", &kCduLayoutHARS, nullptr},
    {"PageNameGPS", &kCduLayoutGPS, nullptr},
    {"PageNameGPSSTAT1", &kCduLayoutGPSSTAT1, nullptr},
    {"pName", &kCduLayoutGPSSTAT2, nullptr},
    {"PageNameGPSBIT1", &kCduLayoutGPSBIT1, nullptr},
    {"PageNameGPSBIT2", &kCduLayoutGPSBIT2, nullptr},
    {"PageNameGPSBIT3", &kCduLayoutGPSBIT3, nullptr},
    {"PageNameGPSBIT4", &kCduLayoutGPSBIT4, nullptr},
    {"PageNameGPSBIT5", &kCduLayoutGPSBIT5, nullptr},
    {"PageNameTIME", &kCduLayoutTIME, nullptr},
    {"PageNameGPSKEYS", &kCduLayoutGPSKEYS, nullptr},
    {"PageNameDTSAS", &kCduLayoutDTSAS, nullptr},
    {"PageNameREINIT", &kCduLayoutREINIT, nullptr},
    {"PageNameRESET", &kCduLayoutRESET, nullptr},
    {"PageNameDTS", &kCduLayoutDTS, nullptr},
    {"PageNameDTSUPLD", &kCduLayoutDTSUPLD, nullptr},
    {"PageNameDTSDNLD", &kCduLayoutDTSDNLD, nullptr},
    {"PageNameDTSSTAT", &kCduLayoutDTSSTAT, nullptr},
    {"PageNameCADC", &kCduLayoutCADC, nullptr},
    {"PageNameLRUTEST", &kCduLayoutLRUTEST, nullptr},
    {"PageNameEGITEST", &kCduLayoutEGITEST, nullptr},
    {"PageNameCDUTEST1", &kCduLayoutCDUTEST1, nullptr},
    {"PageNameBBCTL", &kCduLayoutBBCTL, nullptr},
    {"PageNameCDUTEST2", &kCduLayoutCDUTEST2, nullptr},
    {"PageNameOFPID1", &kCduLayoutOFPID1, nullptr},
    {"PageNameOFPID2", &kCduLayoutOFPID2, nullptr},
    {"PageNameMXLOG", &kCduLayoutMXLOG, nullptr},
    {"PageNameNAV", &kCduLayoutNAV, nullptr},
    {"PageNameATTRIB", &kCduLayoutATTRIB, nullptr},
    {"PageNameOPTIONS", &kCduLayoutOPTIONS, nullptr},
    {"PageNameDIVERT", &kCduLayoutDIVERT, nullptr},
    {"PageNameFLDINFO", &kCduLayoutFLDINFO, nullptr},
    {"PageNameWPMENU", &kCduLayoutWPMENU, nullptr},
    {"PageNameWAYPT", &kCduLayoutWAYPT, nullptr},
    {"PageNameANCHOR", &kCduLayoutANCHOR, nullptr},
    {"PageNameFROM", &kCduLayoutFROM, nullptr},
    {"PageNameOFFSET", &kCduLayoutOFFSET, nullptr},
    {"PageNameFPMENU", &kCduLayoutFPMENU, nullptr},
    {"PageNameFPBUILD", &kCduLayoutFPBUILD, nullptr},
    {"PageNameWPTATT", &kCduLayoutWPTATT, nullptr},
};
static_assert(std::size(kCduTitles) == 55);

// The layouts by title order, the wind pages expanded to their two layouts each.
const CduLayoutRef kAllLayouts[] = {
    {"PageNameSTARTUPBIT", 0, &kCduLayoutSTARTUPBIT},
    {"PageNameWPINFO", 0, &kCduLayoutWPINFO},
    {"PageNameSTRINFO", 0, &kCduLayoutSTRINFO},
    {"PageNamePOSINFO", 0, &kCduLayoutPOSINFO},
    {"PageNameSYS", 0, &kCduLayoutSYS},
    {"PageNameEGI", 0, &kCduLayoutEGI},
    {"PageNameLASTE", 0, &kCduLayoutLASTE},
    {"PageNameWIND", 1, &kCduLayoutWIND1},
    {"PageNameWIND", 2, &kCduLayoutWIND2},
    {"PageNameWNDEDIT", 1, &kCduLayoutWNDEDIT1},
    {"PageNameWNDEDIT", 2, &kCduLayoutWNDEDIT2},
    {"PageNameINS", 0, &kCduLayoutINS},
    {"PageNameALIGN", 0, &kCduLayoutALIGN},
    {"PageNameINSSTAT", 0, &kCduLayoutINSSTAT},
    {"PageNameALTALGN", 0, &kCduLayoutALTALGN},
    {"PageNameUPDATE", 0, &kCduLayoutUPDATE},
    {"PageNamePOS", 0, &kCduLayoutPOS},
    {"PageNameHARS", 0, &kCduLayoutHARS},
    {"PageNameGPS", 0, &kCduLayoutGPS},
    {"PageNameGPSSTAT1", 0, &kCduLayoutGPSSTAT1},
    {"pName", 0, &kCduLayoutGPSSTAT2},
    {"PageNameGPSBIT1", 0, &kCduLayoutGPSBIT1},
    {"PageNameGPSBIT2", 0, &kCduLayoutGPSBIT2},
    {"PageNameGPSBIT3", 0, &kCduLayoutGPSBIT3},
    {"PageNameGPSBIT4", 0, &kCduLayoutGPSBIT4},
    {"PageNameGPSBIT5", 0, &kCduLayoutGPSBIT5},
    {"PageNameTIME", 0, &kCduLayoutTIME},
    {"PageNameGPSKEYS", 0, &kCduLayoutGPSKEYS},
    {"PageNameDTSAS", 0, &kCduLayoutDTSAS},
    {"PageNameREINIT", 0, &kCduLayoutREINIT},
    {"PageNameRESET", 0, &kCduLayoutRESET},
    {"PageNameDTS", 0, &kCduLayoutDTS},
    {"PageNameDTSUPLD", 0, &kCduLayoutDTSUPLD},
    {"PageNameDTSDNLD", 0, &kCduLayoutDTSDNLD},
    {"PageNameDTSSTAT", 0, &kCduLayoutDTSSTAT},
    {"PageNameCADC", 0, &kCduLayoutCADC},
    {"PageNameLRUTEST", 0, &kCduLayoutLRUTEST},
    {"PageNameEGITEST", 0, &kCduLayoutEGITEST},
    {"PageNameCDUTEST1", 0, &kCduLayoutCDUTEST1},
    {"PageNameBBCTL", 0, &kCduLayoutBBCTL},
    {"PageNameCDUTEST2", 0, &kCduLayoutCDUTEST2},
    {"PageNameOFPID1", 0, &kCduLayoutOFPID1},
    {"PageNameOFPID2", 0, &kCduLayoutOFPID2},
    {"PageNameMXLOG", 0, &kCduLayoutMXLOG},
    {"PageNameNAV", 0, &kCduLayoutNAV},
    {"PageNameATTRIB", 0, &kCduLayoutATTRIB},
    {"PageNameOPTIONS", 0, &kCduLayoutOPTIONS},
    {"PageNameDIVERT", 0, &kCduLayoutDIVERT},
    {"PageNameFLDINFO", 0, &kCduLayoutFLDINFO},
    {"PageNameWPMENU", 0, &kCduLayoutWPMENU},
    {"PageNameWAYPT", 0, &kCduLayoutWAYPT},
    {"PageNameANCHOR", 0, &kCduLayoutANCHOR},
    {"PageNameFROM", 0, &kCduLayoutFROM},
    {"PageNameOFFSET", 0, &kCduLayoutOFFSET},
    {"PageNameFPMENU", 0, &kCduLayoutFPMENU},
    {"PageNameFPBUILD", 0, &kCduLayoutFPBUILD},
    {"PageNameWPTATT", 0, &kCduLayoutWPTATT},
};
static_assert(std::size(kAllLayouts) == 57);

// Runs `layout` unless its table is not written yet.
int RunIfReady(const CduPageLayout& layout, const IndicationNode* items, CduScreen& screen) {
  if (!CduLayoutIsReady(layout)) return 0;
  return RunCduPageLayout(layout, items, screen);
}

int RunTitle(const CduTitle& title, const IndicationNode* items, CduScreen& screen) {
  if (title.subDispatch != nullptr) return title.subDispatch(items, screen);
  return RunIfReady(*title.layout, items, screen);
}

int RenderWindPair(const CduPageLayout& page1, const CduPageLayout& page2, const IndicationNode* items,
                   CduScreen& screen) {
  for (const IndicationNode* item = items; item != nullptr; item = item->next) {
    if (item->name.empty() || item->name != kPageNumName || !item->value) continue;
    std::optional<int> number = ReadPageNumber(item->value->text);
    if (number == 1) return RunIfReady(page1, items, screen);
    if (number == 2) return RunIfReady(page2, items, screen);
  }
  return 0;
}

// The dispatcher's titles by name, built once: the title item finds its page without comparing its name with
// every title.
const CduTitle* FindTitle(const IndicationText& name) {
  static const NameIndex titles = [] {
    std::vector<std::pair<std::string_view, uint32_t>> names;
    for (uint32_t i = 0; i < std::size(kCduTitles); ++i) names.emplace_back(kCduTitles[i].title, i);
    return NameIndex(names);
  }();
  const uint32_t found = titles.Find(name, name.NameHash());
  return found != NameIndex::kNotFound ? &kCduTitles[found] : nullptr;
}

bool IsAtoiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::span<const CduLayoutRef> AllCduPageLayouts() { return kAllLayouts; }

std::optional<int> ReadPageNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsAtoiSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = number * 10 + (text[i] - '0');
    if (number > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) number = -number;
  if (number > INT32_MAX) return std::nullopt;
  return static_cast<int>(number);
}

int RenderCduWindPage(const IndicationNode* items, CduScreen& screen) {
  return RenderWindPair(kCduLayoutWIND1, kCduLayoutWIND2, items, screen);
}

int RenderCduWindEditPage(const IndicationNode* items, CduScreen& screen) {
  return RenderWindPair(kCduLayoutWNDEDIT1, kCduLayoutWNDEDIT2, items, screen);
}

int RenderCduScreen(const PacketHeader& /*header: the page is chosen from the items alone*/,
                    const IndicationNode* list, CduScreen& screen) {
  if (list == nullptr || list->name.empty()) return 0;
  screen.Clear();
  if (!list->name.starts_with(kCduMarker)) return 0;
  const IndicationNode* titleItem = list->next;
  if (titleItem == nullptr) return 0;

  const CduTitle* title = FindTitle(titleItem->name);
  if (title == nullptr) return 0;
  DisplayLockGuard lock;
  return RunTitle(*title, titleItem, screen);
}

int RenderCduScreenShared(const PacketHeader& header, const IndicationNode* list, CduScreen& shared) {
  if (list == nullptr || list->name.empty()) return 0;
  CduScreen local;
  int result = RenderCduScreen(header, list, local);
  DisplayLockGuard lock;
  shared = local;
  return result;
}

}  // namespace kestrune
