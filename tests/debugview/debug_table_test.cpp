#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "debugview/debug_table.h"
#include "debugview/debug_view_feed.h"
#include "net/packet_header.h"

namespace kestrune::debugview {
namespace {

DebugElement Element(std::string name, std::optional<std::string> value = std::nullopt, int32_t depthDelta = 0) {
  DebugElement e;
  e.name = std::move(name);
  e.depthDelta = depthDelta;
  if (value) {
    e.hasValue = true;
    e.value = *value;
    e.lineCount = 1;
  }
  return e;
}

DebugExport Export(std::vector<DebugElement> elements, int device = 1, int plane = 3) {
  DebugExport x;
  x.device = device;
  x.plane = plane;
  x.elements = std::move(elements);
  return x;
}

std::vector<std::string> Names(const DebugTable& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.ListCount(); ++i) names.push_back(table.Row(i).name);
  return names;
}

TEST(DebugFormat, HexValueLineEndMaskAndNumber) {
  EXPECT_EQ(FormatHexValue("AB"), "0x4142");
  EXPECT_EQ(FormatHexValue(""), "");
  EXPECT_EQ(FormatHexValue(std::string("\x00\xff", 2)), "0x00FF");
  EXPECT_EQ(FormatLineEndMask(1), "1000000000000000");
  EXPECT_EQ(FormatLineEndMask(0x8002), "0100000000000001");
  EXPECT_EQ(FormatRowNumber(1), "0001");
  EXPECT_EQ(FormatRowNumber(1000), "1000");
}

TEST(DebugFormat, IndentationFollowsDepthDeltas) {
  struct Case {
    const char* start;
    std::optional<int> previousDelta;  // none: no previous element
    const char* expected;
  };
  const Case cases[] = {
      {"", std::nullopt, ""},
      {"    ", 0, "    "},
      {"", 1, "    "},
      {"    ", 2, "            "},
      {"            ", -2, "    "},
      {"    ", -1, "    "},     // not longer than 4: unchanged, the outermost return keeps four blanks
      {"        ", -3, "        "},
  };
  for (const auto& c : cases) {
    std::string indentation = c.start;
    DebugElement previous = Element("p", std::nullopt, c.previousDelta.value_or(0));
    const std::string copy = FormatIndentedName(c.previousDelta ? &previous : nullptr, indentation);
    EXPECT_EQ(indentation, c.expected) << "start '" << c.start << "' delta " << c.previousDelta.value_or(99);
    EXPECT_EQ(copy, indentation);
  }
}

TEST(DebugTable, FirstExportRebuildsEveryRowWithoutMarks) {
  DebugTable table;
  DebugElement twoLines = Element("Multi", "a\nb");
  twoLines.lineCount = 2;
  twoLines.lineEndMask = 1;
  auto r = table.Update(Export({Element("Title", "AB"), Element("Empty"), twoLines}), 100);
  EXPECT_TRUE(r.itemCountChanged);
  EXPECT_EQ(r.changedCount, 3);
  ASSERT_EQ(table.RowsInUse(), 3);
  const DebugRow& title = table.Row(0);
  EXPECT_EQ(title.no, "0001");
  EXPECT_EQ(title.value, "AB");
  EXPECT_EQ(title.valueHex, "0x4142");
  EXPECT_EQ(title.valueCount, "1");
  EXPECT_EQ(title.separator, "");  // one line: no separator
  const DebugRow& empty = table.Row(1);
  EXPECT_EQ(empty.value, "");
  EXPECT_EQ(empty.valueHex, "");
  EXPECT_EQ(empty.valueCount, "0");
  EXPECT_EQ(empty.separator, "");
  EXPECT_EQ(table.Row(2).valueCount, "2");
  EXPECT_EQ(table.Row(2).separator, "1000000000000000");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(table.Row(i).Marked());
}

TEST(DebugTable, RebuildIndentsNestedElements) {
  DebugTable table;
  table.Update(Export({Element("Root", std::nullopt, 1), Element("Child", std::nullopt, -1), Element("Next")}), 1);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Root", "    Child", "    Next"}));
}

TEST(DebugTable, InPlaceUpdateMarksOnlyChangedRowsAndMarksLastTwoSeconds) {
  DebugTable table;
  table.Update(Export({Element("Title", "1"), Element("Other", "x")}), 100);
  auto r = table.Update(Export({Element("Title", "2"), Element("Other", "x")}), 200);
  EXPECT_EQ(r.changedCount, 2);  // any change counts every row in use
  EXPECT_FALSE(r.itemCountChanged);
  EXPECT_EQ(table.Row(0).changeTime, 200);
  EXPECT_FALSE(table.Row(1).Marked());
  EXPECT_EQ(table.Row(0).valueHex, "0x32");
  // The mark lasts through unchanged updates until the second is greater than t + 2.
  for (int32_t now : {201, 202}) {
    EXPECT_EQ(table.Update(Export({Element("Title", "2"), Element("Other", "x")}), now).changedCount, 0);
    EXPECT_TRUE(table.Row(0).Marked()) << now;
  }
  table.Update(Export({Element("Title", "2"), Element("Other", "x")}), 203);
  EXPECT_FALSE(table.Row(0).Marked());
}

TEST(DebugTable, FirstNameInOtherCaseUpdatesInPlaceAndMarks) {
  DebugTable table;
  table.Update(Export({Element("Title", "1")}), 10);
  table.Update(Export({Element("TITLE", "1")}), 11);
  EXPECT_EQ(table.Row(0).name, "TITLE");
  EXPECT_EQ(table.Row(0).changeTime, 11);
}

TEST(DebugTable, FewerElementsDropSurplusAndMoreAddMarkedRows) {
  DebugTable table;
  table.Update(Export({Element("A"), Element("B"), Element("C")}), 10);
  auto r = table.Update(Export({Element("A"), Element("B")}), 11);
  EXPECT_TRUE(r.itemCountChanged);
  EXPECT_EQ(table.ListCount(), 2);
  EXPECT_EQ(table.Row(2).name, "C");  // the table keeps the text
  r = table.Update(Export({Element("A"), Element("B"), Element("D", "v")}), 12);
  EXPECT_EQ(table.ListCount(), 3);
  EXPECT_EQ(table.Row(2).name, "D");
  EXPECT_EQ(table.Row(2).changeTime, 12);
  EXPECT_EQ(r.changedCount, 3);
}

TEST(DebugTable, OtherFirstNameOrDeviceRebuildsAndNoElementsClear) {
  DebugTable table;
  table.Update(Export({Element("A", "1")}), 10);
  table.Update(Export({Element("B", "2")}), 11);
  EXPECT_FALSE(table.Row(0).Marked());
  table.Update(Export({Element("B", "3")}, /*device=*/2), 12);
  EXPECT_FALSE(table.Row(0).Marked());  // another device starts afresh
  auto r = table.Update(Export({}), 13);
  EXPECT_TRUE(r.itemCountChanged);
  EXPECT_EQ(table.RowsInUse(), 0);
}

TEST(DebugTable, MoreThanAThousandElementsFillTheTableAndStop) {
  std::vector<DebugElement> many;
  for (int i = 0; i < 1005; ++i) many.push_back(Element("E" + std::to_string(i)));
  DebugTable table;
  table.Update(Export(many), 1);
  EXPECT_EQ(table.RowsInUse(), 1000);
  EXPECT_EQ(table.Row(999).name, "E999");
  // In place too: the first name stays, a row inside the table and an element past it change.
  many[500].name = "changed";
  many[1002].name = "changed too";
  table.Update(Export(many), 2);
  EXPECT_EQ(table.RowsInUse(), 1000);
  EXPECT_EQ(table.Row(500).name, "changed");
  EXPECT_EQ(table.Row(500).changeTime, 2);  // marked: merged in place, not rebuilt
  EXPECT_FALSE(table.Row(499).Marked());
  EXPECT_EQ(table.Row(999).name, "E999");
}

TEST(DebugTable, RecordingAddsChangesOnlyAndStopsAtFifty) {
  DebugTable table;
  table.StartRecording();
  auto r = table.Update(Export({Element("A", "0"), Element("B")}), 1);
  EXPECT_TRUE(r.snapshotAdded);
  ASSERT_EQ(table.History().size(), 1u);
  EXPECT_EQ(table.History()[0].rows.size(), 2u);
  r = table.Update(Export({Element("A", "0"), Element("B")}), 2);
  EXPECT_FALSE(r.snapshotAdded);
  for (int i = 1; i < 50; ++i) table.Update(Export({Element("A", std::to_string(i)), Element("B")}), 2 + i);
  ASSERT_EQ(table.History().size(), 50u);
  EXPECT_TRUE(table.Recording());
  r = table.Update(Export({Element("A", "51"), Element("B")}), 100);
  EXPECT_TRUE(r.recordingStopped);
  EXPECT_FALSE(r.snapshotAdded);
  EXPECT_FALSE(table.Recording());
  EXPECT_EQ(table.History().size(), 50u);
}

TEST(DebugTable, ShownSnapshotMarksExactlyTheDifferingRows) {
  DebugTable table;
  table.StartRecording();
  DebugExport first = Export({Element("A", "1"), Element("B", "x"), Element("C", "y")});
  first.raw = {'A', 0, '1', 0};
  table.Update(first, 10);
  table.StopRecording();
  table.Update(Export({Element("A", "2"), Element("B", "x"), Element("C", "z"), Element("D")}), 20);
  const int rowsInUse = table.RowsInUse();
  ASSERT_TRUE(table.ShowSnapshot(0, 30));
  EXPECT_EQ(table.Row(0).value, "1");
  EXPECT_EQ(table.Row(0).changeTime, 30);
  EXPECT_EQ(table.Row(1).changeTime, 0);  // same as shown before: keeps the snapshot's mark (none)
  EXPECT_EQ(table.Row(2).changeTime, 30);
  EXPECT_EQ(table.Row(2).no, "0003");
  EXPECT_EQ(table.ListCount(), 3);
  EXPECT_EQ(table.RowsInUse(), rowsInUse);
  EXPECT_EQ(table.Raw(), first.raw);
  EXPECT_FALSE(table.ShowSnapshot(1, 30));
}

TEST(FindNameInBytes, WholeOccurrences) {
  const std::string text("XNAME\0NAME\0abc\0NAME\0", 20);
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  struct Case {
    const char* name;
    std::optional<ByteRange> found;
  };
  const Case cases[] = {
      {"NAME", ByteRange{6, 9}},  // the one inside XNAME is part of a longer string
      {"  2.NAME ", ByteRange{15, 18}},  // the second whole occurrence; the row's indentation is trimmed
      {"3.NAME", std::nullopt},
      {"abc", ByteRange{11, 13}},
      {"NONE", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = FindNameInBytes(bytes, c.name);
    ASSERT_EQ(found.has_value(), c.found.has_value()) << c.name;
    if (found) {
      EXPECT_EQ(found->first, c.found->first) << c.name;
      EXPECT_EQ(found->last, c.found->last) << c.name;
    }
  }
  // The bound: a name as long as the bytes (or longer) cannot match, one byte shorter with its zero can.
  const std::vector<uint8_t> ab{'A', 'B'};
  const std::vector<uint8_t> abZero{'A', 'B', 0};
  EXPECT_FALSE(FindNameInBytes(ab, "AB").has_value());
  EXPECT_FALSE(FindNameInBytes(ab, "ABC").has_value());
  EXPECT_TRUE(FindNameInBytes(abZero, "AB").has_value());
  EXPECT_FALSE(FindNameInBytes({}, "A").has_value());
}

TEST(BuildDebugExport, CopiesTheParsedListWithBounds) {
  std::string text = "-----\nTitle\nAB\n-----\n" + std::string(5000, 'n') + "\n" + std::string(4200, 'v') + "\n";
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_TRUE(list);
  PacketHeader header{};
  header.device = 4;
  header.planeId = 3;
  const DebugExport x = BuildDebugExport(header, list.get(), reinterpret_cast<const uint8_t*>(text.data()),
                                         static_cast<int>(text.size()));
  ASSERT_EQ(x.elements.size(), 2u);
  EXPECT_EQ(x.device, 4);
  EXPECT_EQ(x.plane, 3);
  EXPECT_EQ(x.elements[0].value, "AB");
  EXPECT_EQ(x.elements[1].name.size(), kMaxElementTextBytes);
  EXPECT_EQ(x.elements[1].value.size(), kMaxElementTextBytes);
  EXPECT_EQ(x.raw.size(), text.size());
  EXPECT_EQ(x.raw[5], 0);  // the parser's zero bytes come along
  EXPECT_TRUE(BuildDebugExport(header, list.get(), nullptr, 10).raw.empty());
}

TEST(DebugViewFeed, HandsOnlyWhileVisibleAndKeepsTheNewestOfEachDisplay) {
  std::atomic<int> wakes{0};
  DebugViewFeed feed([&wakes] { ++wakes; });
  PacketHeader cdu{};
  cdu.planeId = 2;
  cdu.device = 3;
  PacketHeader ded{};
  ded.planeId = 6;
  ded.device = 6;
  IndicationNode node;
  node.name = "A";
  feed.UpdateDebugView(cdu, &node, nullptr, 0);
  EXPECT_TRUE(feed.TakeUpdates().empty());  // hidden: nothing handed on
  feed.SetVisible(true);
  // A busy window: the script sends both registered displays back to back, many times, before the window takes any.
  std::thread link([&] {
    for (int i = 0; i < 100; ++i) {
      node.name = "C" + std::to_string(i);
      feed.UpdateDebugView(cdu, &node, nullptr, 0);
      node.name = "D" + std::to_string(i);
      feed.UpdateDebugView(ded, &node, nullptr, 0);
    }
  });
  link.join();
  EXPECT_EQ(wakes.load(), 1);
  const std::vector<DebugExport> taken = feed.TakeUpdates();
  ASSERT_EQ(taken.size(), 2u);  // the newest of each display, in the order they came
  EXPECT_EQ(taken[0].device, 3);
  EXPECT_EQ(taken[0].elements[0].name, "C99");
  EXPECT_EQ(taken[1].device, 6);
  EXPECT_EQ(taken[1].elements[0].name, "D99");
  EXPECT_TRUE(feed.TakeUpdates().empty());

  // Both reach the table: each is a change, so each is recorded.
  DebugTable table;
  table.StartRecording();
  for (const DebugExport& update : taken) table.Update(update, 1);
  ASSERT_EQ(table.History().size(), 2u);
  EXPECT_EQ(table.History()[0].rows[0].name, "C99");
  EXPECT_EQ(table.History()[1].rows[0].name, "D99");

  feed.UpdateDebugView(cdu, &node, nullptr, 0);
  EXPECT_EQ(wakes.load(), 2);
}

TEST(DebugExportMailbox, HoldsAtMostSixteenDisplaysAndDropsTheLongestWaiting) {
  DebugExportMailbox mailbox;
  for (int device = 0; device < 20; ++device) {
    DebugExport update;
    update.device = device;
    update.plane = 2;
    mailbox.Offer(std::move(update));
  }
  // Another plane is another display; the same device and plane again moves to the end with its newest export.
  DebugExport otherPlane;
  otherPlane.device = 19;
  otherPlane.plane = 6;
  mailbox.Offer(std::move(otherPlane));
  DebugExport again;
  again.device = 10;
  again.plane = 2;
  again.elements.push_back(Element("newest"));
  mailbox.Offer(std::move(again));
  const std::vector<DebugExport> taken = mailbox.Take();
  ASSERT_EQ(taken.size(), kMaxWaitingDisplays);
  std::vector<std::pair<int, int>> displays;
  for (const DebugExport& x : taken) displays.emplace_back(x.device, x.plane);
  const std::vector<std::pair<int, int>> expected{{5, 2},  {6, 2},  {7, 2},  {8, 2},  {9, 2},  {11, 2},
                                                  {12, 2}, {13, 2}, {14, 2}, {15, 2}, {16, 2}, {17, 2},
                                                  {18, 2}, {19, 2}, {19, 6}, {10, 2}};
  EXPECT_EQ(displays, expected);
  EXPECT_EQ(taken.back().elements.at(0).name, "newest");
}

TEST(DebugViewKey, CtrlShiftDOnly) {
  struct Case {
    unsigned key;
    bool ctrl;
    bool shift;
    bool expected;
  };
  const Case cases[] = {
      {'D', true, true, true}, {'D', true, false, false}, {'D', false, true, false}, {'C', true, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsShowHideKey(c.key, c.ctrl, c.shift), c.expected) << char(c.key) << c.ctrl << c.shift;
  }
}

TEST(ScriptLines, DeviceBoxesAndClearAll) {
  EXPECT_EQ(RegisterDisplayLine(5), "dcsworld,2,0,2,7,1,5,1,1");
  EXPECT_EQ(StopDisplayLine(7), "dcsworld,2,0,2,7,1,7,1,0");
  EXPECT_EQ(ClearAllDisplaysLine(), "dcsworld,2,0,2,7,1,0,1,2");
}

}  // namespace
}  // namespace kestrune::debugview
