#include "indication/display_identification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrune {
namespace {

// Builds a list of nodes with the given names (no values).
IndicationList MakeList(const std::vector<std::string>& names) {
  IndicationNode* first = nullptr;
  IndicationNode* last = nullptr;
  for (const auto& n : names) {
    auto* node = new IndicationNode;
    node->name = n;
    (last ? last->next : first) = node;
    last = node;
  }
  return IndicationList(first);
}

TEST(PlaneTypeName, Table) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "Unknown"}, {1, "F/A18C Hornet"}, {2, "A10-C Warthog"}, {3, "AV88 Harrier"}, {4, "KA50 Black Shark"},
      {5, "M2000C Mirage"}, {6, "F/16C Viper"}, {7, "F/16C Viper for BMS"}, {8, "Unknown"}, {-1, "Unknown"},
  };
  for (const auto& [plane, name] : cases) EXPECT_STREQ(PlaneTypeName(plane), name) << plane;
}

TEST(PlaneTypeName, SixtyFourBitPlaneIsNeverCutToAKnownOne) {
  const std::pair<int64_t, const char*> cases[] = {
      {2, "A10-C Warthog"},
      {7, "F/16C Viper for BMS"},
      {(int64_t{1} << 32) + 2, "Unknown"},
      {-(int64_t{1} << 32) + 6, "Unknown"},
  };
  for (const auto& [plane, name] : cases) {
    EXPECT_STREQ(PlaneTypeName(plane), name) << plane;
    EXPECT_EQ(IsKnownPlane(plane), std::string(name) != "Unknown") << plane;
  }
}

TEST(DisplaySignatures, TableShape) {
  const auto& table = DisplaySignatures();
  ASSERT_EQ(table.size(), 40u);
  EXPECT_EQ(table[11].planeType, 2);
  EXPECT_EQ(table[11].device, 3);
  EXPECT_STREQ(table[11].elementNames[0], "LowerLeftCornerCDU");
  EXPECT_STREQ(table[35].elementNames[0], "UHF Mode Rotary_placeholder");
  EXPECT_EQ(table[39].elementNames.size(), 3u);
}

TEST(IdentifyDisplay, Cases) {
  struct Case {
    std::vector<std::string> names;
    int32_t device;
    int32_t expected;
  };
  const Case cases[] = {
      {{"LowerLeftCornerCDU", "PageNameWAYPT"}, 3, 2},
      {{"LowerLeftCornerCDU", "PageNameWAYPT"}, 6, 0},
      {{"UFC_MainDummy", "UFC_mask"}, 6, 1},
      {{"CenterOrigin", "2.CenterOrigin", "CentralPoint"}, 6, 2},
      {{"CenterOrigin", "CentralPoint"}, 6, 0},
      {{"Background_Mask", "HSDCenter"}, 4, 6},
      {{"Background_Mask", "videoSignal_MPD"}, 4, 1},
      {{"Background_Mask"}, 4, 1},
      {{"Back"}, 2, 1},
      {{""}, 1, 1},
      {{""}, 7, 2},
      {{"Background_Mask_and_more"}, 2, 0},
      {{"Background_Mask", "HSDCenter"}, 5, 6},
      {{"UHF Mode Rotary_placeholder", "x", "y"}, 6, 6},
      {{"fr"}, 2, 4},
      {{"fr"}, 8, 0},
      {{"fr"}, 9, 0},
      {{"fr"}, 10, 0},
      {{"MPCDL", "anything", "more"}, 1, 3},  // a longer list matches a shorter signature
      {{"HUD_glass"}, 1, 1},                  // a prefix of entry 1's first name wins over entry 17
  };
  for (const auto& c : cases) {
    IndicationList list = MakeList(c.names);
    EXPECT_EQ(IdentifyDisplay(list.get(), c.device), c.expected)
        << (c.names.empty() ? "" : c.names[0]) << " device " << c.device;
  }
  EXPECT_EQ(IdentifyDisplay(nullptr, 3), 0);
}

}  // namespace
}  // namespace kestrune
