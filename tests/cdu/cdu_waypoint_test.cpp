// WAYPT's WaypointMode switch and the WPTATT page, beyond the golden screens in data/.
#include <gtest/gtest.h>

#include "cdu/cdu_fixture.h"

namespace kestrune {
namespace {

using testing_cdu::CduExportText;
using testing_cdu::CduScreenFromGrid;
using testing_cdu::CduScreensEqual;
using testing_cdu::RenderCduExportText;

TEST(WayptPage, ItemsBeforeTheSwitchKeepTheFirstForm) {
  auto rendered = RenderCduExportText(CduExportText({
      {"PageNameWAYPT", std::nullopt},
      {"WAYPTNumber1", "3"},
      {"SCALE", std::nullopt},
      {"DTOT", "DTOT"},
      {"WAYPT_DTOT", "1:00"},
  }));
  ASSERT_EQ(rendered.result, 1);
  EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({"", "", " 3", "", "", "", "", "", "DTOT       1:00"}),
                              rendered.screen));
}

TEST(WayptPage, SwitchWithoutValueStillMovesLaterItems) {
  for (const char* switchName : {"WPT", "SCALE"}) {
    auto rendered = RenderCduExportText(CduExportText({
        {"PageNameWAYPT", std::nullopt},
        {switchName, std::nullopt},
        {"WAYPTNumber1", "3"},
        {"WAYPTIdent1", "AB"},
        {"WAYPT_DTOT1", "1:00"},
    }));
    EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({"", "     3     AB", "", "", "", "", "", "", "           1:00"}),
                                rendered.screen))
        << switchName;
  }
}

TEST(WayptPage, EachRenderStartsInTheFirstForm) {
  auto second = [] {
    return RenderCduExportText(CduExportText({{"PageNameWAYPT", std::nullopt}, {"WAYPTIdent1", "AB"}}));
  };
  RenderCduExportText(CduExportText({{"PageNameWAYPT", std::nullopt}, {"WPT", "WPT"}}));
  EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({"", "", "                     AB"}), second().screen));
}

TEST(WptattPage, InFpEndsBesideThePlanNumberAndWptScaleChangeNothingElse) {
  auto rendered = RenderCduExportText(CduExportText({
      {"PageNameWPTATT", std::nullopt},
      {"WPT", std::nullopt},
      {"SCALE", std::nullopt},
      {"IN_FP", "INFP"},
      {"WPTATT_FP_Number", "1"},
      {"WPTATT_DTTG", "12"},
  }));
  ASSERT_EQ(rendered.result, 1);
  EXPECT_TRUE(CduScreensEqual(CduScreenFromGrid({"", "", "                 INFP1", "", "", "", "             12"}),
                              rendered.screen));
}

}  // namespace
}  // namespace kestrune
