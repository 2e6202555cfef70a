#pragma once
// The hex view's model: its bytes, layout, caret, selection, scrolling, automatic scrolling while dragging, and
// the texts of copy and paste. The window (CHexEditBase) measures its font, forwards input here, and draws and
// places the caret and scroll bars from what this model says. Pixels are client coordinates.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrune::debugview {

inline constexpr uint32_t kNoByte = 0xFFFFFFFF;
// The margin of the multi-line style around the painting rectangle, and the gap after each column.
inline constexpr int kHexMargin = 5;

struct HexPoint {
  int x = 0;
  int y = 0;
};
struct HexRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(HexPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

struct HexLayout {
  int fullRows = 0;
  int lastRowHeight = 0;
  int visibleRows = 0;
  int charHeight = 0;
  int charWidth = 0;
  uint32_t bytesPerRow = 1;
  int hexX = 0;
  int hexWidth = 0;
  int asciiX = 0;
  int asciiWidth = 0;
  int addressX = 0;
  int addressWidth = 0;
  HexRect paint;
};

enum class HexKey { PageUp, PageDown, End, Home, Left, Up, Right, Down };

struct HexCaretBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct HexScrollBar {
  bool shown = false;
  int maximum = 0;
  int page = 0;
  int position = 0;
};

class HexViewModel {
 public:
  explicit HexViewModel(bool multiLine = true) : multiLine_(multiLine) {}

  // New bytes (a copy): no selection, no drag, caret on byte 0's high nibble; top row and offset are clamped by the
  // next layout.
  void SetData(std::span<const uint8_t> bytes);
  const std::vector<uint8_t>& Data() const { return data_; }
  uint32_t Length() const { return static_cast<uint32_t>(data_.size()); }
  bool HasData() const { return !data_.empty(); }

  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool multiLine) {
    multiLine_ = multiLine;
    layoutStale_ = true;
  }
  void SetShowAddress(bool show);
  void SetShowAscii(bool show);
  bool ShowAddress() const { return showAddress_; }
  bool ShowAscii() const { return showAscii_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool ReadOnly() const { return readOnly_; }

  // The layout from the client size and the size of the digit "0".
  void ComputeLayout(int clientWidth, int clientHeight, int charWidth, int charHeight);
  bool LayoutStale() const { return layoutStale_; }
  // The font or the size changed: the layout is computed again before its next use.
  void MarkLayoutStale() { layoutStale_ = true; }
  const HexLayout& Layout() const { return layout_; }

  // Selection: both ends kNoByte for none; stored in the order given.
  void SetSelection(uint32_t start, uint32_t end, bool makeVisible);
  bool HasSelection() const { return selStart_ != kNoByte && selEnd_ != kNoByte; }
  uint32_t SelectionStart() const { return selStart_; }
  uint32_t SelectionEnd() const { return selEnd_; }
  // The selected bytes, first and last in order; null without a selection.
  std::optional<std::pair<uint32_t, uint32_t>> SelectedRange() const;
  void SelectAll();

  void SetCaret(uint32_t index, bool highNibble);
  uint32_t CaretIndex() const { return caretIndex_; }
  bool CaretOnHighNibble() const { return caretHigh_; }
  // Where the caret goes for a focused control; null when it is out of sight (the caret is destroyed).
  std::optional<HexCaretBox> CaretBox() const;

  struct Address {
    uint32_t index = 0;
    bool highNibble = true;
  };
  Address AddressForPoint(HexPoint point) const;

  // Scrolling; rows and pixels are clamped to 0 and the maximum.
  void SetTopRow(int64_t row);
  void SetHorzScroll(int64_t offset);
  void ScrollRowsBy(int64_t delta) { SetTopRow(static_cast<int64_t>(topRow_) + delta); }
  void ScrollPixelsBy(int64_t delta) { SetHorzScroll(static_cast<int64_t>(horzOffset_) + delta); }
  void Wheel(int delta) { ScrollRowsBy(delta / -120); }
  void MakeVisible(uint32_t start, uint32_t end);
  uint32_t TopRow() const { return topRow_; }
  uint32_t MaxTopRow() const { return maxTopRow_; }
  uint32_t HorzOffset() const { return horzOffset_; }
  HexScrollBar VerticalBar() const;
  HexScrollBar HorizontalBar() const;

  // Keys; Tab is the window's.
  void KeyDown(HexKey key, bool shift);

  // Mouse. dragThreshold is the rectangle around the press that a move must leave before it selects.
  void LButtonDown(HexPoint point, HexRect dragThreshold);
  void MouseMove(HexPoint point, bool leftButtonDown);
  void LButtonUp() { StopAutoScroll(); }
  void DoubleClick(HexPoint point);
  // The context menu at a point: the selection goes when the byte under the point lies outside it.
  void ContextMenuAt(HexPoint point);
  // Automatic scrolling: runs while a drag is above or below the painting rectangle. The window keeps timer 1024
  // set exactly while AutoScrolling() is true and calls TimerTick on each of its ticks.
  bool AutoScrolling() const { return autoRunning_; }
  void TimerTick();
  void StopAutoScroll() { autoRunning_ = false; }

  // Clipboard: the dump text of the selection (upper-case hexadecimal, one line feed after every row) and the
  // "BinaryData" block (little-endian u32 count, then the bytes). Empty without a selection.
  std::string CopyText() const;
  std::vector<uint8_t> CopyBlock() const;
  // Overwrites bytes from the selection start (or the caret) with a "BinaryData" block; the count is cut to what
  // the block holds and to the bytes up to the end. True when bytes were written (the parent hears EN_CHANGE).
  bool Paste(std::span<const uint8_t> block);

  // Texts of one row for painting.
  std::string AddressText(uint32_t row) const;
  std::string HexText(uint32_t row) const;
  std::string AsciiText(uint32_t row) const;
  uint32_t RowCount() const;

 private:
  void MoveCurrentAddress(int64_t delta, std::optional<bool> highNibbleAfter, bool shift);
  void SelectFromDrag();

  std::vector<uint8_t> data_;
  bool multiLine_;
  bool showAddress_ = false;
  bool showAscii_ = false;
  bool readOnly_ = false;
  uint32_t bytesPerRowSetting_ = 16;
  uint32_t addressDigits_ = 8;

  HexLayout layout_;
  bool layoutStale_ = true;
  uint32_t selStart_ = kNoByte;
  uint32_t selEnd_ = kNoByte;
  uint32_t caretIndex_ = 0;
  bool caretHigh_ = true;
  uint32_t topRow_ = 0;
  uint32_t maxTopRow_ = 0;
  uint32_t horzOffset_ = 0;
  uint32_t horzRange_ = 0;
  uint32_t dragAnchor_ = kNoByte;
  uint32_t dragEnd_ = kNoByte;
  HexRect dragThreshold_;

  bool autoRunning_ = false;
  HexPoint autoPoint_;
  int autoDirection_ = 0;
  uint16_t autoInterval_ = 0;
  uint16_t autoCountdown_ = 0;
};

}  // namespace kestrune::debugview
