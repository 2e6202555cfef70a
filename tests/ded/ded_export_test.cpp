// Whole exports in the simulator's own text, and reading DED lines back out of a display buffer.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "ded/ded_renderer.h"
#include "ded_test_support.h"

namespace kestrune {
namespace {

using test::Describe;
using test::ParseExport;
using test::PictureOf;
using test::ReadFixture;
using test::ScreenFromPicture;
using test::ScreenPicture;

// The COM 1 page with the cursor on the blank scratchpad: the dump's scratchpad is six spaces, which are drawn as
// spaces between the two inverse asterisks; the "Preset" block nests the preset items.
const ScreenPicture kCom1Uhf = {
    {"~~~~~UHF~~~~~BOTH~~~~~~~",
     "~~305.00~~~~~~~~~~~~~~~~",
     "~~~~~~~~~~~~~*      *~~~",
     "~~PRE~~ 1~~~~~~~~TOD~~~~",
     "~~~~~305.00~~~~~~~NB~~~~"},
    {"", "", "             ^      ^   ", "", ""}};

TEST(DedExport, Com1DumpRendersByteForByte) {
  const std::string text = ReadFixture("com1_uhf.txt");
  ASSERT_FALSE(text.empty());
  IndicationList list = ParseExport(text);
  ASSERT_NE(list, nullptr);

  std::array<uint8_t, kDedScreenAreaBytes> area;
  area.fill(0xC3);
  ASSERT_EQ(RenderDedScreen(PacketHeader{}, list.get(), area.data()), 1);

  const DedScreen expected = ScreenFromPicture(kCom1Uhf);
  EXPECT_EQ(Describe(PictureOf(area.data())), Describe(PictureOf(expected.data())));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), area.begin()));
  for (size_t i = kDedScreenBytes; i < area.size(); ++i) ASSERT_EQ(area[i], 0xC3) << "byte " << i;
}

TEST(DedLine, CopiesOneRowWithItsAttributes) {
  const DedScreen screen = ScreenFromPicture(kCom1Uhf);
  std::array<uint8_t, kDedScreenAreaBytes> buffer{};
  std::copy(screen.begin(), screen.end(), buffer.begin());

  DedLine line;
  ASSERT_TRUE(CopyDedLine(buffer, 2, line));
  const char* characters = "~~~~~~~~~~~~~*      *~~~";
  for (int i = 0; i < kDedColumns; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(line[i].character, characters[i] == '~' ? 0 : characters[i]);
    EXPECT_EQ(line[i].attribute, (i == 13 || i == 20) ? 1 : 0);
  }

  line[0].character = 'x';
  EXPECT_FALSE(CopyDedLine(buffer, 5, line));
  EXPECT_EQ(line[0].character, 0);
  EXPECT_FALSE(CopyDedLine(buffer, -1, line));
  EXPECT_FALSE(CopyDedLine(std::span<const uint8_t>(buffer.data(), kDedScreenBytes - 1), 0, line));
  EXPECT_TRUE(CopyDedLine(std::span<const uint8_t>(buffer.data(), kDedScreenBytes), 4, line));
  EXPECT_EQ(line[5].character, '3');
}

// A reader copying lines while renders alternate between two pages only ever sees a line of one whole render.
TEST(DedLine, ReaderNeverSeesHalfARender) {
  // "COM 1 Mode" fills row 0 from column 5 to the end.
  IndicationList full = test::ParseItems({{"COM 1 Mode", "AAAAAAAAAAAAAAAAAAA"}});
  IndicationList other = test::ParseItems({{"COM 1 Mode", "BBBBBBBBBBBBBBBBBBB"}});
  std::array<uint8_t, kDedScreenAreaBytes> buffer{};
  ASSERT_EQ(RenderDedScreen(PacketHeader{}, full.get(), buffer.data()), 1);

  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  std::thread reader([&] {
    DedLine line;
    while (!stop.load()) {
      CopyDedLine(buffer, 0, line);
      const uint8_t first = line[5].character;
      for (int i = 5; i < 24; ++i) {
        if (line[i].character != first) ++mixed;
      }
    }
  });
  for (int i = 0; i < 20000; ++i) {
    RenderDedScreen(PacketHeader{}, (i % 2) != 0 ? full.get() : other.get(), buffer.data());
  }
  stop = true;
  reader.join();
  EXPECT_EQ(mixed.load(), 0);
}

}  // namespace
}  // namespace kestrune
