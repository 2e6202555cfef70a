#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "debugview/hex_view_model.h"

namespace kestrune::debugview {
namespace {

// Characters of 8 x 16 pixels in a 400 x 200 client area: the painting rectangle is (5, 5) to (395, 195), 11
// full rows and a partial one of 14 pixels.
constexpr int kCharW = 8;
constexpr int kCharH = 16;

HexViewModel ModelWith(size_t count, bool multiLine = true) {
  HexViewModel model(multiLine);
  std::vector<uint8_t> bytes(count);
  std::iota(bytes.begin(), bytes.end(), 0);
  model.SetData(bytes);
  model.ComputeLayout(400, 200, kCharW, kCharH);
  return model;
}

TEST(HexViewLayout, NumbersOfTheMultiLineStyle) {
  HexViewModel model = ModelWith(300);
  model.SetShowAddress(true);
  model.SetShowAscii(true);
  model.ComputeLayout(400, 200, kCharW, kCharH);
  const HexLayout& l = model.Layout();
  EXPECT_EQ(l.paint.left, 5);
  EXPECT_EQ(l.paint.bottom, 195);
  EXPECT_EQ(l.fullRows, 11);
  EXPECT_EQ(l.visibleRows, 12);
  EXPECT_EQ(l.lastRowHeight, 14);
  EXPECT_EQ(l.bytesPerRow, 16u);
  EXPECT_EQ(l.addressWidth, 8 * 8 + 5);
  EXPECT_EQ(l.hexX, 69);
  EXPECT_EQ(l.hexWidth, 47 * 8 + 5);
  EXPECT_EQ(l.asciiX, 69 + 381);
  EXPECT_EQ(l.asciiWidth, 128);
  EXPECT_EQ(model.MaxTopRow(), 19u - 11u);  // 300 bytes need 19 rows
  const HexScrollBar v = model.VerticalBar();
  EXPECT_TRUE(v.shown);
  EXPECT_EQ(v.maximum, 8 + 11 - 1);
  EXPECT_EQ(v.page, 11);
  EXPECT_TRUE(model.HorizontalBar().shown);  // 450 + 128 pixels in a 390-pixel rectangle
}

TEST(HexViewLayout, SingleLineHoldsEveryByteInOneRowWithoutBars) {
  HexViewModel model = ModelWith(40, /*multiLine=*/false);
  EXPECT_EQ(model.Layout().bytesPerRow, 40u);
  EXPECT_EQ(model.Layout().paint.left, 0);
  EXPECT_FALSE(model.VerticalBar().shown);
  EXPECT_FALSE(model.HorizontalBar().shown);
}

TEST(HexViewPoint, ClicksOnDigitsAndBlanks) {
  HexViewModel model = ModelWith(64);
  // Byte 1's first digit spans x 5 + 24 .. 5 + 32 in row 0 (hex x 0: no address column).
  struct Case {
    int x, y;
    uint32_t index;
    bool high;
  };
  const Case cases[] = {
      {5 + 24 + 1, 6, 1, true},     // left half of the first digit
      {5 + 24 + 5, 6, 1, false},    // right half of the first digit: low nibble
      {5 + 40 + 5, 6, 2, true},     // right half of the blank after byte 1: the next byte's high nibble
      {5 + 40 + 1, 6, 1, false},    // left half of that blank
      {5 + 2, 5 + 16 + 2, 16, true},  // second row
      {390, 6, 15, false},          // right of the last digit: held on the last byte of the row
      {5, 1000, 63, false},         // past the bytes: the last byte, low nibble
  };
  for (const auto& c : cases) {
    const auto a = model.AddressForPoint({c.x, c.y});
    EXPECT_EQ(a.index, c.index) << c.x << "," << c.y;
    EXPECT_EQ(a.highNibble, c.high) << c.x << "," << c.y;
  }
}

TEST(HexViewKeys, HomeEndAndEdges) {
  HexViewModel model = ModelWith(10);
  model.SetCaret(5, false);
  model.KeyDown(HexKey::Home, false);
  EXPECT_EQ(model.CaretIndex(), 0u);
  EXPECT_TRUE(model.CaretOnHighNibble());
  model.KeyDown(HexKey::Left, false);  // Left on byte 0's high nibble stays
  EXPECT_EQ(model.CaretIndex(), 0u);
  EXPECT_TRUE(model.CaretOnHighNibble());
  model.KeyDown(HexKey::End, false);
  EXPECT_EQ(model.CaretIndex(), 9u);
  EXPECT_FALSE(model.CaretOnHighNibble());
  model.KeyDown(HexKey::Right, false);  // Right on the last byte's low nibble stays
  EXPECT_EQ(model.CaretIndex(), 9u);
  EXPECT_FALSE(model.CaretOnHighNibble());
  model.KeyDown(HexKey::Left, false);
  EXPECT_EQ(model.CaretIndex(), 9u);
  EXPECT_TRUE(model.CaretOnHighNibble());
}

TEST(HexViewKeys, ShiftRightSelectsByteByByte) {
  HexViewModel model = ModelWith(10);
  model.SetCaret(4, false);
  model.KeyDown(HexKey::Right, true);
  EXPECT_EQ(model.SelectionStart(), 4u);
  EXPECT_EQ(model.SelectionEnd(), 5u);
  EXPECT_EQ(model.CaretIndex(), 5u);
  EXPECT_TRUE(model.CaretOnHighNibble());
  model.KeyDown(HexKey::Right, true);
  EXPECT_EQ(model.SelectionEnd(), 5u);
  EXPECT_FALSE(model.CaretOnHighNibble());
  model.KeyDown(HexKey::Right, true);
  EXPECT_EQ(model.SelectionStart(), 4u);
  EXPECT_EQ(model.SelectionEnd(), 6u);
  model.KeyDown(HexKey::Right, false);  // without Shift the selection goes
  EXPECT_FALSE(model.HasSelection());
}

TEST(HexViewKeys, DownPastTheViewScrolls) {
  HexViewModel model = ModelWith(16 * 30);
  for (int i = 0; i < 11; ++i) model.KeyDown(HexKey::Down, false);
  EXPECT_EQ(model.CaretIndex(), 16u * 11);
  EXPECT_EQ(model.TopRow(), 1u);  // row 11 brought to the last full row
  model.KeyDown(HexKey::Home, false);
  EXPECT_EQ(model.TopRow(), 0u);
}

TEST(HexViewScroll, WheelAndClamping) {
  HexViewModel model = ModelWith(16 * 30);
  model.SetTopRow(5);
  model.Wheel(120);
  EXPECT_EQ(model.TopRow(), 4u);  // one row up per notch
  model.Wheel(119);
  EXPECT_EQ(model.TopRow(), 4u);  // below a notch: nothing
  model.Wheel(-240);
  EXPECT_EQ(model.TopRow(), 6u);
  model.ScrollRowsBy(1000);
  EXPECT_EQ(model.TopRow(), model.MaxTopRow());
  model.ScrollRowsBy(-1000);
  EXPECT_EQ(model.TopRow(), 0u);
}

TEST(HexViewMouse, DragSelectsAndDoubleClickSelectsOneByte) {
  HexViewModel model = ModelWith(64);
  const HexRect threshold{10, 2, 14, 10};
  model.LButtonDown({12, 6}, threshold);  // byte 0
  model.MouseMove({13, 7}, true);          // inside the threshold: nothing yet
  EXPECT_FALSE(model.HasSelection());
  model.MouseMove({5 + 3 * 8 * 3 + 2, 5 + 16 + 4}, true);  // byte 19
  EXPECT_EQ(model.SelectionStart(), 0u);
  EXPECT_EQ(model.SelectionEnd(), 19u);
  EXPECT_FALSE(model.AutoScrolling());
  model.LButtonUp();
  model.DoubleClick({5 + 24 + 2, 6});
  EXPECT_EQ(model.SelectionStart(), 1u);
  EXPECT_EQ(model.SelectionEnd(), 1u);
}

TEST(HexViewMouse, DragBelowScrollsOnTimerTicks) {
  HexViewModel model = ModelWith(16 * 30);
  model.LButtonDown({10, 10}, HexRect{});
  model.MouseMove({10, 195 + 40}, true);  // 41 pixels below: a step every 2 ticks
  ASSERT_TRUE(model.AutoScrolling());
  model.TimerTick();
  EXPECT_EQ(model.TopRow(), 0u);
  model.TimerTick();
  EXPECT_EQ(model.TopRow(), 1u);
  model.MouseMove({10, 100}, true);  // back inside
  EXPECT_FALSE(model.AutoScrolling());
}

TEST(HexViewClipboard, CopyTextAndBlock) {
  HexViewModel model = ModelWith(40);
  EXPECT_EQ(model.CopyText(), "");  // no selection: nothing
  EXPECT_TRUE(model.CopyBlock().empty());
  model.SetSelection(0, 15, false);
  const std::string row = model.CopyText();
  EXPECT_EQ(row.size(), 48u);
  EXPECT_EQ(row, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n");
  model.SetSelection(14, 33, false);  // 20 bytes, more than a row and one: the first byte keeps its column
  EXPECT_EQ(model.CopyText(), std::string(42, ' ') + "0E 0F\n" +
                                  "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\n20 21\n");
  model.SetSelection(2, 4, false);
  EXPECT_EQ(model.CopyText(), "02 03 04\n");
  EXPECT_EQ(model.CopyBlock(), (std::vector<uint8_t>{3, 0, 0, 0, 2, 3, 4}));
}

TEST(HexViewClipboard, PasteCases) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    uint32_t caret;
    bool readOnly;
    bool changed;
    std::vector<uint8_t> expected;  // the six bytes afterwards
  };
  const std::vector<uint8_t> original{0, 1, 2, 3, 4, 5};
  const Case cases[] = {
      {"two bytes", {2, 0, 0, 0, 0xAA, 0xBB}, 1, false, true, {0, 0xAA, 0xBB, 3, 4, 5}},
      {"longer than the rest", {4, 0, 0, 0, 9, 9, 9, 9}, 4, false, true, {0, 1, 2, 3, 9, 9}},
      {"count larger than the block", {0xFF, 0xFF, 0, 0, 7}, 0, false, true, {7, 1, 2, 3, 4, 5}},
      {"count of 0", {0, 0, 0, 0, 9}, 2, false, false, original},
      {"read-only", {1, 0, 0, 0, 9}, 2, true, false, original},
      {"short block", {1, 0}, 2, false, false, original},
  };
  for (const auto& c : cases) {
    HexViewModel model;
    model.SetData(original);
    model.ComputeLayout(400, 200, kCharW, kCharH);
    model.SetReadOnly(c.readOnly);
    model.SetCaret(c.caret, true);
    EXPECT_EQ(model.Paste(c.block), c.changed) << c.name;
    EXPECT_EQ(model.Data(), c.expected) << c.name;
    EXPECT_EQ(model.Length(), 6u) << c.name;
  }
}

TEST(HexViewClipboard, PasteSelectsWhatItWrote) {
  HexViewModel model = ModelWith(10);
  model.SetSelection(3, 8, false);
  ASSERT_TRUE(model.Paste(std::vector<uint8_t>{2, 0, 0, 0, 1, 1}));
  EXPECT_EQ(model.SelectionStart(), 3u);
  EXPECT_EQ(model.SelectionEnd(), 4u);
  EXPECT_EQ(model.CaretIndex(), 4u);
  EXPECT_FALSE(model.CaretOnHighNibble());
}

TEST(HexViewPaint, RowTexts) {
  HexViewModel model;
  const std::vector<uint8_t> bytes{'A', 0, 0x7F, 'z', 0xFF};
  model.SetData(bytes);
  model.ComputeLayout(400, 200, kCharW, kCharH);
  EXPECT_EQ(model.HexText(0), "41 00 7F 7A FF");
  EXPECT_EQ(model.AsciiText(0), "A..z.");
  EXPECT_EQ(model.AddressText(2), "00000020");
}

TEST(HexViewCaret, BoxFollowsTheNibbleAndHidesOutOfView) {
  HexViewModel model = ModelWith(16 * 30);
  model.SetCaret(1, false);
  auto box = model.CaretBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->x, 5 + 4 * 8);
  EXPECT_EQ(box->y, 6);
  EXPECT_EQ(box->height, 15);
  model.SetCaret(16 * 20, true);  // below the visible rows
  EXPECT_FALSE(model.CaretBox().has_value());
}

TEST(HexViewContextMenu, ClickOutsideTheSelectionClearsIt) {
  HexViewModel model = ModelWith(32);
  model.SetSelection(0, 3, false);
  model.ContextMenuAt({5 + 24 + 2, 6});  // byte 1: inside, kept
  EXPECT_TRUE(model.HasSelection());
  model.ContextMenuAt({5 + 3 * 8 * 10 + 2, 6});  // byte 10
  EXPECT_FALSE(model.HasSelection());
  EXPECT_EQ(model.CaretIndex(), 10u);
}

}  // namespace
}  // namespace kestrune::debugview
