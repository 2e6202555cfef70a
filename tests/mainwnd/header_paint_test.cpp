#include <gtest/gtest.h>

#include "mainwnd/model/activity_blink.h"
#include "mainwnd/model/header_paint.h"

namespace kestrune {
namespace {

TEST(PulseTable, RisesOverFiftyPaintsThenFalls) {
  const PulseTable pulse;
  const struct {
    int position;
    float alpha;
  } cases[] = {{0, 0.0f}, {1, 0.02f}, {25, 0.5f}, {49, 0.98f}, {50, 1.0f}, {75, 0.5f}, {99, 0.02f}};
  for (const auto& c : cases) EXPECT_NEAR(pulse.At(c.position), c.alpha, 1e-6) << c.position;
}

TEST(PulseTable, NextPositionTable) {
  const struct {
    int position;
    HoverState hover;
    int next;
  } cases[] = {
      {0, HoverState::Elsewhere, 1},  {98, HoverState::Elsewhere, 99}, {99, HoverState::Elsewhere, 0},
      {10, HoverState::Gear, 50},     {10, HoverState::Header, 75},    {99, HoverState::Header, 75},
  };
  for (const auto& c : cases) EXPECT_EQ(NextPulsePosition(c.position, c.hover), c.next) << c.position;
}

TEST(GearColorScales, ControlKeyTurnsTheGearRed) {
  EXPECT_EQ(GearColorScales(0.5f, false), (ColorScales{1, 1, 1, 0.5f}));
  EXPECT_EQ(GearColorScales(0.5f, true), (ColorScales{1, 0, 0, 0.5f}));
}

TEST(CaptureRate, ColourAndText) {
  const struct {
    int rate;
    uint32_t color;
  } cases[] = {{1, 0x424242}, {10, 0x424242}, {11, 0x0000FF}, {30, 0x0000FF}};
  for (const auto& c : cases) EXPECT_EQ(CaptureRateColor(c.rate), c.color) << c.rate;
  EXPECT_EQ(CaptureRateText("Screen Capture Per Second : %d", 12, 11), "Screen Capture Per Second : 12(11)");
  EXPECT_EQ(CaptureRateText("초당 화면 캡처 수 : %d", 2, 0), "초당 화면 캡처 수 : 2(0)");
}

TEST(VersionLine, FourPartsMostSignificantFirst) {
  EXPECT_EQ(VersionLine({2, 1, 0, 17}), "PRODUCT 1903A, KESTRUNE v2.1.0.17, LUA SCRIPT v2.0");
  EXPECT_EQ(VersionTextRect(680, 80), (PixelRect{2, 0, 674, 78}));
}

TEST(HeaderGeometry, RectanglesAndHitTests) {
  HeaderGeometry header;
  header.Layout(PixelRect{655, 3, 672, 20}, PixelRect{0, 73, 975, 75});
  EXPECT_EQ(header.Header(), (PixelRect{-1, 0, 677, 73}));
  EXPECT_EQ(header.Gear(), (PixelRect{5, 6, 45, 46}));
  EXPECT_EQ(header.CaptureRateTextRect(80), (PixelRect{460, 7, 639, 78}));

  // The link icons are hit only after the first paint placed them.
  EXPECT_EQ(header.LinkIconAt({130, 40}), std::nullopt);
  header.PlaceLinkIcons();
  EXPECT_EQ(header.LinkIcon(0), (PixelRect{125, 30, 157, 62}));
  EXPECT_EQ(header.LinkIcon(4), (PixelRect{285, 30, 317, 62}));

  const struct {
    PixelPoint point;
    HoverState hover;
    std::optional<int> link;
  } cases[] = {
      {{5, 6}, HoverState::Gear, std::nullopt},     {{44, 45}, HoverState::Gear, std::nullopt},
      {{45, 20}, HoverState::Header, std::nullopt}, {{130, 40}, HoverState::Header, 0},
      {{165, 61}, HoverState::Header, 1},           {{160, 40}, HoverState::Header, std::nullopt},
      {{316, 30}, HoverState::Header, 4},           {{317, 30}, HoverState::Header, std::nullopt},
      {{100, 73}, HoverState::Elsewhere, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    EXPECT_EQ(header.HoverAt(c.point), c.hover);
    EXPECT_EQ(header.LinkIconAt(c.point), c.link);
  }
}

TEST(DecideCursor, Table) {
  HeaderGeometry header;
  header.Layout(PixelRect{655, 3, 672, 20}, PixelRect{0, 73, 975, 75});
  header.PlaceLinkIcons();
  using C = CursorShape;
  using H = HoverState;
  const struct {
    bool installation;
    PixelPoint point;
    ListHit list;
    CursorDecision decision;
  } cases[] = {
      {true, {20, 20}, ListHit::Outside, {H::Gear, C::Hand}},
      {true, {300, 10}, ListHit::Outside, {H::Header, C::Default}},
      {true, {130, 40}, ListHit::Outside, {H::Header, C::Hand}},
      {true, {600, 300}, ListHit::NameOrAddressCell, {H::Elsewhere, C::Cell}},
      {true, {600, 300}, ListHit::Other, {H::Elsewhere, C::Default}},
      {false, {20, 20}, ListHit::Outside, {std::nullopt, C::Default}},   // no installation: no gear, no cells
      {false, {600, 300}, ListHit::NameOrAddressCell, {std::nullopt, C::Default}},
      {false, {130, 40}, ListHit::Outside, {std::nullopt, C::Hand}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    EXPECT_EQ(DecideCursor(header, c.installation, c.point, c.list), c.decision);
  }
}

std::vector<std::optional<int>> Steps(ActivityBlink& blink, int count) {
  std::vector<std::optional<int>> frames;
  for (int i = 0; i < count; ++i) frames.push_back(blink.Step());
  return frames;
}

using Frames = std::vector<std::optional<int>>;
constexpr std::nullopt_t none = std::nullopt;

TEST(ActivityBlink, OutgoingShowsOneToNineAndEndsOnZero) {
  ActivityBlink blink;
  EXPECT_EQ(Steps(blink, 2), (Frames{none, none}));
  blink.BlinkOutgoing();
  EXPECT_EQ(Steps(blink, 12), (Frames{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, none, none}));
}

TEST(ActivityBlink, IncomingShowsNineDownToZero) {
  ActivityBlink blink;
  blink.BlinkIncoming();
  // After the last frame the counter stands at 10; the next idle step puts the rows back on 0 once.
  EXPECT_EQ(Steps(blink, 13), (Frames{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, none, 0, none}));
}

TEST(ActivityBlink, OutgoingReplacesIncomingButNotTheOtherWayRound) {
  ActivityBlink blink;
  blink.BlinkIncoming();
  EXPECT_EQ(Steps(blink, 2), (Frames{9, 8}));
  blink.BlinkOutgoing();
  EXPECT_EQ(Steps(blink, 2), (Frames{1, 2}));
  blink.BlinkIncoming();   // ignored while a blink runs
  blink.BlinkOutgoing();   // an outgoing blink that runs goes on
  EXPECT_EQ(Steps(blink, 2), (Frames{3, 4}));
}

}  // namespace
}  // namespace kestrune
