#include "mainwnd/model/link_menu.h"

namespace kestrune {

namespace {

constexpr int kManualIcon = 4;
constexpr int kLinkIconCount = 5;

struct LinkPair {
  LinkMenuItem first;
  LinkMenuItem second;
};

constexpr LinkMenuItem Command(uint32_t command, std::string_view text, int bitmap, bool disabled = false) {
  return LinkMenuItem{LinkMenuItem::Kind::Command, command, text, false, disabled, bitmap};
}

constexpr LinkPair kLinkPairs[kLinkIconCount] = {
    {Command(1, "A-10C for Android", 0), Command(2, "A-10C for iOS", 1)},
    {Command(3, "F-16C for Android", 0), Command(4, "F-16C for iOS", 1)},
    {Command(5, "F/A-18C for Android", 0), Command(6, "F/A-18C for iOS", 1)},
    {Command(7, "KA-50 for Android", 0, true), Command(8, "KA-50 for iOS", 1, true)},
    {Command(9, "View Manual (PDF)", 2), Command(10, "View Manual (Youtube)", 3)},
};

struct LinkAddress {
  uint32_t command;
  std::string_view address;
};

// The maker's store and manual pages.
constexpr LinkAddress kLinkAddresses[] = {
    {1, "https://play.google.com/store/apps/details?id=com.trovanel.kestrune.a10c"},
    {2, "https://apps.apple.com/app/kestrune-a-10c/id0000000001"},
    {3, "https://play.google.com/store/apps/details?id=com.trovanel.kestrune.f16c"},
    {4, "https://apps.apple.com/app/kestrune-f-16c/id0000000002"},
    {5, "https://play.google.com/store/apps/details?id=com.trovanel.kestrune.fa18c"},
    {6, "https://apps.apple.com/app/kestrune-f-a-18c/id0000000003"},
    {9, "https://www.trovanel.com/kestrune/manual.pdf"},
    {10, "https://www.youtube.com/results?search_query=kestrune+manual"},
};

}  // namespace

std::vector<LinkMenuItem> BuildLinkMenu(int k, bool korean) {
  if (k < 0 || k >= kLinkIconCount) return {};
  std::string_view header;
  if (k == kManualIcon) {
    header = korean ? "클릭하시면 매뉴얼을 보실 수 있습니다. " : "Click to view the manual, written by the Kestrune team.";
  } else {
    header = korean ? "클릭하시면 스토어 링크가 열립니다." : "Click to open the store link.";
  }
  const LinkPair& pair = kLinkPairs[k];
  return {
      LinkMenuItem{LinkMenuItem::Kind::Command, 1, header, true, false, -1},
      LinkMenuItem{LinkMenuItem::Kind::Separator, 0, {}, false, false, -1},
      pair.first,
      pair.second,
  };
}

std::optional<std::string_view> LinkCommandAddress(uint32_t command) {
  for (const LinkAddress& link : kLinkAddresses) {
    if (link.command == command) return link.address;
  }
  return std::nullopt;
}

}  // namespace kestrune
