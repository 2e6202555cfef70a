#include "debugview/hex_view_model.h"

#include <algorithm>
#include <cstring>

namespace kestrune::debugview {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, uint8_t b) {
  out += kHexDigits[b >> 4];
  out += kHexDigits[b & 0x0F];
}

uint32_t ClampToLastByte(uint32_t index, uint32_t length) {
  return index != kNoByte && index >= length ? length - 1 : index;
}

}  // namespace

void HexViewModel::SetData(std::span<const uint8_t> bytes) {
  data_.assign(bytes.begin(), bytes.end());
  dragAnchor_ = dragEnd_ = kNoByte;
  selStart_ = selEnd_ = kNoByte;
  layoutStale_ = true;
  caretIndex_ = 0;
  caretHigh_ = true;
}

void HexViewModel::SetShowAddress(bool show) {
  if (show == showAddress_) return;
  showAddress_ = show;
  layoutStale_ = true;
}

void HexViewModel::SetShowAscii(bool show) {
  if (show == showAscii_) return;
  showAscii_ = show;
  layoutStale_ = true;
}

void HexViewModel::ComputeLayout(int clientWidth, int clientHeight, int charWidth, int charHeight) {
  layoutStale_ = false;
  HexLayout& l = layout_;
  l.charWidth = std::max(charWidth, 1);
  l.charHeight = std::max(charHeight, 1);
  l.paint = HexRect{0, 0, clientWidth, clientHeight};
  if (multiLine_) {
    l.paint = HexRect{kHexMargin, kHexMargin, clientWidth - kHexMargin, clientHeight - kHexMargin};
    l.paint.right = std::max(l.paint.right, l.paint.left);
    l.paint.bottom = std::max(l.paint.bottom, l.paint.top);
  }
  const int rows = l.paint.Height() / l.charHeight;
  const int rest = l.paint.Height() % l.charHeight;
  l.fullRows = rows;
  l.visibleRows = rest > 0 ? rows + 1 : rows;
  l.lastRowHeight = rest > 0 ? rest : l.charHeight;

  l.addressX = 0;
  l.addressWidth = showAddress_ ? l.charWidth * static_cast<int>(addressDigits_) + kHexMargin : 0;
  l.bytesPerRow = std::max<uint32_t>(multiLine_ ? bytesPerRowSetting_ : Length(), 1);
  const int64_t hexTextWidth = (3 * static_cast<int64_t>(l.bytesPerRow) - 1) * l.charWidth;
  l.hexX = l.addressX + l.addressWidth;
  l.hexWidth = static_cast<int>(hexTextWidth) + kHexMargin;
  int64_t totalWidth;
  if (showAscii_) {
    l.asciiX = l.hexX + l.hexWidth;
    l.asciiWidth = static_cast<int>(l.bytesPerRow) * l.charWidth;
    totalWidth = static_cast<int64_t>(l.asciiX) + l.asciiWidth;
  } else {
    l.asciiX = l.asciiWidth = 0;
    totalWidth = l.hexX + hexTextWidth;
  }

  const uint32_t rowsNeeded = RowCount();
  maxTopRow_ = rowsNeeded > static_cast<uint32_t>(l.fullRows) ? rowsNeeded - l.fullRows : 0;
  topRow_ = std::min(topRow_, maxTopRow_);
  horzRange_ = totalWidth > l.paint.Width() ? static_cast<uint32_t>(totalWidth - l.paint.Width()) : 0;
  horzOffset_ = std::min(horzOffset_, horzRange_);
}

uint32_t HexViewModel::RowCount() const {
  const uint32_t perRow = layout_.bytesPerRow;
  return static_cast<uint32_t>((static_cast<uint64_t>(Length()) + perRow - 1) / perRow);
}

void HexViewModel::SetSelection(uint32_t start, uint32_t end, bool makeVisible) {
  if (start == selStart_ && end == selEnd_) return;
  selStart_ = ClampToLastByte(start, Length());
  selEnd_ = ClampToLastByte(end, Length());
  if (makeVisible && HasSelection()) MakeVisible(selStart_, selEnd_);
}

std::optional<std::pair<uint32_t, uint32_t>> HexViewModel::SelectedRange() const {
  if (!HasSelection()) return std::nullopt;
  return std::make_pair(std::min(selStart_, selEnd_), std::max(selStart_, selEnd_));
}

void HexViewModel::SelectAll() {
  if (HasData()) SetSelection(0, Length() - 1, false);
}

void HexViewModel::SetCaret(uint32_t index, bool highNibble) {
  caretIndex_ = index;
  caretHigh_ = highNibble;
}

std::optional<HexCaretBox> HexViewModel::CaretBox() const {
  const HexLayout& l = layout_;
  if (!HasData() || layoutStale_) return std::nullopt;
  const uint64_t first = static_cast<uint64_t>(topRow_) * l.bytesPerRow;
  const uint64_t end = (static_cast<uint64_t>(topRow_) + l.visibleRows) * l.bytesPerRow;
  if (caretIndex_ < first || caretIndex_ >= end) return std::nullopt;
  const int row = static_cast<int>((caretIndex_ - first) / l.bytesPerRow);
  const int column = static_cast<int>((caretIndex_ - first) % l.bytesPerRow);
  HexCaretBox box;
  box.x = l.paint.left + l.hexX + (3 * column + (caretHigh_ ? 0 : 1)) * l.charWidth - static_cast<int>(horzOffset_);
  box.y = l.paint.top + row * l.charHeight + 1;
  box.height = (row == l.visibleRows - 1 ? l.lastRowHeight : l.charHeight) - 1;
  box.width = l.charWidth;
  if (!(box.x + l.charWidth > l.paint.left - 2 && box.x <= l.paint.right)) return std::nullopt;
  if (box.x < l.paint.left - 2) {
    box.width -= (l.paint.left - 2) - box.x;
    box.x = l.paint.left - 2;
  }
  if (box.x + box.width > l.paint.right + 2) box.width = l.paint.right + 2 - box.x;
  return box;
}

HexViewModel::Address HexViewModel::AddressForPoint(HexPoint point) const {
  const HexLayout& l = layout_;
  int64_t x = static_cast<int64_t>(point.x) - (multiLine_ ? kHexMargin : 0) + horzOffset_ + l.charWidth / 2;
  const int64_t y = std::clamp<int64_t>(static_cast<int64_t>(point.y) - l.paint.top, 0,
                                        static_cast<int64_t>(l.visibleRows) * l.charHeight);
  x = std::clamp<int64_t>(x, l.hexX, std::max<int64_t>(l.hexX, static_cast<int64_t>(l.hexX) + l.hexWidth - kHexMargin));
  const int64_t column = (x - l.hexX) / l.charWidth;
  Address address;
  address.highNibble = column % 3 == 0;
  const uint64_t index = static_cast<uint64_t>(column / 3) +
                         (static_cast<uint64_t>(y / l.charHeight) + topRow_) * l.bytesPerRow;
  if (index >= Length()) {
    address.index = Length() == 0 ? 0 : Length() - 1;
    address.highNibble = false;
  } else {
    address.index = static_cast<uint32_t>(index);
  }
  return address;
}

void HexViewModel::SetTopRow(int64_t row) {
  if (!multiLine_) return;
  topRow_ = static_cast<uint32_t>(std::clamp<int64_t>(row, 0, maxTopRow_));
}

void HexViewModel::SetHorzScroll(int64_t offset) {
  horzOffset_ = static_cast<uint32_t>(std::clamp<int64_t>(offset, 0, horzRange_));
}

void HexViewModel::MakeVisible(uint32_t start, uint32_t end) {
  const HexLayout& l = layout_;
  const int64_t perRow = l.bytesPerRow;
  const int64_t first = static_cast<int64_t>(topRow_) * perRow;
  const int64_t visible = static_cast<int64_t>(l.fullRows) * perRow;
  const int64_t s = start;
  const int64_t e = end;
  const bool coversView = s <= first && e >= first + visible;
  if (!coversView) {
    const int64_t bringEndToLastRow = (e - visible + perRow) / perRow;
    if (e - s + 1 > visible) {
      if (s > first) {
        SetTopRow(s / perRow);
      } else if (e < first + visible) {
        SetTopRow(bringEndToLastRow);
      }
    } else if (s < first) {
      SetTopRow(s / perRow);
    } else if (e >= first + visible) {
      SetTopRow(bringEndToLastRow);
    }
  }
  int64_t x1 = l.paint.left + l.hexX + 3 * (s % perRow) * l.charWidth - horzOffset_;
  int64_t x2 = l.paint.left + l.hexX + (3 * (e % perRow) + 2) * l.charWidth - horzOffset_;
  if (x1 > x2) std::swap(x1, x2);
  if (x1 <= l.paint.left && x2 >= l.paint.right) return;
  if (x1 < l.paint.left) {
    SetHorzScroll(static_cast<int64_t>(horzOffset_) + x1 - l.paint.left);
  } else if (x2 >= l.paint.right) {
    SetHorzScroll(static_cast<int64_t>(horzOffset_) + x2 - l.paint.Width());
  }
}

HexScrollBar HexViewModel::VerticalBar() const {
  HexScrollBar bar;
  if (!multiLine_ || maxTopRow_ == 0) return bar;
  bar.shown = true;
  bar.page = layout_.fullRows;
  bar.maximum = static_cast<int>(maxTopRow_) + layout_.fullRows - 1;
  bar.position = static_cast<int>(std::min(topRow_, maxTopRow_));
  return bar;
}

HexScrollBar HexViewModel::HorizontalBar() const {
  HexScrollBar bar;
  if (!multiLine_ || horzRange_ == 0) return bar;
  bar.shown = true;
  bar.page = layout_.paint.Width();
  bar.maximum = static_cast<int>(horzRange_) + layout_.paint.Width() - 1;
  bar.position = static_cast<int>(std::min(horzOffset_, horzRange_));
  return bar;
}

void HexViewModel::KeyDown(HexKey key, bool shift) {
  if (shift && dragAnchor_ == kNoByte) dragAnchor_ = caretIndex_;
  const int64_t perRow = layout_.bytesPerRow;
  const int64_t page = static_cast<int64_t>(std::max(layout_.visibleRows - 1, 0)) * perRow;
  switch (key) {
    case HexKey::PageUp: return MoveCurrentAddress(-page, std::nullopt, shift);
    case HexKey::PageDown: return MoveCurrentAddress(page, std::nullopt, shift);
    case HexKey::End: return MoveCurrentAddress(0x7FFFFFF, false, shift);
    case HexKey::Home: return MoveCurrentAddress(-0x8000000, true, shift);
    case HexKey::Left: return MoveCurrentAddress(caretHigh_ ? -1 : 0, !caretHigh_, shift);
    case HexKey::Up: return MoveCurrentAddress(-perRow, std::nullopt, shift);
    case HexKey::Right: return MoveCurrentAddress(caretHigh_ ? 0 : 1, !caretHigh_, shift);
    case HexKey::Down: return MoveCurrentAddress(perRow, std::nullopt, shift);
  }
}

void HexViewModel::MoveCurrentAddress(int64_t delta, std::optional<bool> highNibbleAfter, bool shift) {
  if (!HasData()) return;
  if (!shift) dragAnchor_ = dragEnd_ = selStart_ = selEnd_ = kNoByte;
  bool high = highNibbleAfter.value_or(caretHigh_);
  int64_t target = static_cast<int64_t>(caretIndex_) + delta;
  if (delta > 0 && target >= Length()) {
    target = Length() - 1;
    high = false;
  } else if (delta < 0 && -delta > static_cast<int64_t>(caretIndex_)) {
    target = 0;
    high = true;
  }
  const auto index = static_cast<uint32_t>(target);
  if (shift && dragAnchor_ != kNoByte) {
    dragEnd_ = index;
    selStart_ = std::min(dragAnchor_, index);
    selEnd_ = std::max(dragAnchor_, index);
  }
  MakeVisible(index, index);
  SetCaret(index, high);
}

void HexViewModel::SelectFromDrag() {
  dragEnd_ = caretIndex_;
  selStart_ = std::min(dragAnchor_, dragEnd_);
  selEnd_ = std::max(dragAnchor_, dragEnd_);
}

void HexViewModel::LButtonDown(HexPoint point, HexRect dragThreshold) {
  if (!HasData()) return;
  const Address address = AddressForPoint(point);
  SetCaret(address.index, address.highNibble);
  dragThreshold_ = dragThreshold;
  dragEnd_ = kNoByte;
  selStart_ = selEnd_ = kNoByte;
  dragAnchor_ = caretIndex_;
}

void HexViewModel::MouseMove(HexPoint point, bool leftButtonDown) {
  if (!HasData() || !leftButtonDown || dragAnchor_ == kNoByte || dragThreshold_.Contains(point)) return;
  dragThreshold_ = HexRect{};
  const HexRect& paint = layout_.paint;
  int direction = 0;
  int distance = 0;
  if (multiLine_ && point.y < paint.top) {
    direction = -1;
    distance = paint.top - point.y + 1;
  } else if (multiLine_ && point.y >= paint.bottom) {
    direction = 1;
    distance = point.y - paint.bottom + 1;
  }
  if (direction != 0) {
    autoPoint_ = point;
    autoDirection_ = direction;
    autoInterval_ = static_cast<uint16_t>(7 - std::min(distance / 5, 6));
    if (!autoRunning_) {
      autoRunning_ = true;
      autoCountdown_ = autoInterval_;
    }
  } else if (!multiLine_ || paint.Contains(point)) {
    StopAutoScroll();
  }
  const Address address = AddressForPoint(point);
  SetCaret(address.index, address.highNibble);
  SelectFromDrag();
}

void HexViewModel::DoubleClick(HexPoint point) {
  if (!HasData()) return;
  const Address address = AddressForPoint(point);
  SetCaret(address.index, address.highNibble);
  selStart_ = selEnd_ = address.index;
}

void HexViewModel::ContextMenuAt(HexPoint point) {
  if (!HasData()) return;
  const Address address = AddressForPoint(point);
  const auto range = SelectedRange();
  if (!range || address.index < range->first || address.index > range->second) {
    if (range) SetSelection(kNoByte, kNoByte, false);
    SetCaret(address.index, true);
  }
}

void HexViewModel::TimerTick() {
  if (!HasData() || !autoRunning_) return;
  if (autoCountdown_ > 0) {
    --autoCountdown_;
    return;
  }
  autoCountdown_ = autoInterval_;
  ScrollRowsBy(autoDirection_);
  const Address address = AddressForPoint(autoPoint_);
  SetCaret(address.index, address.highNibble);
  SelectFromDrag();
}

std::string HexViewModel::CopyText() const {
  const auto range = SelectedRange();
  if (!range) return {};
  const uint32_t perRow = layout_.bytesPerRow;
  const uint64_t count = static_cast<uint64_t>(range->second) - range->first + 1;
  uint32_t column = count > static_cast<uint64_t>(perRow) + 1 ? range->first % perRow : 0;
  std::string text;
  text.append(3 * static_cast<size_t>(column), ' ');
  for (uint32_t i = range->first;; ++i) {
    AppendHexByte(text, data_[i]);
    const bool rowEnds = ++column == perRow;
    if (i == range->second) {
      text += '\n';
      break;
    }
    if (rowEnds) {
      text += '\n';
      column = 0;
    } else {
      text += ' ';
    }
  }
  return text;
}

std::vector<uint8_t> HexViewModel::CopyBlock() const {
  const auto range = SelectedRange();
  if (!range) return {};
  const uint32_t count = range->second - range->first + 1;
  std::vector<uint8_t> block(4);
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(count >> (8 * i));
  block.insert(block.end(), data_.begin() + range->first, data_.begin() + range->second + 1);
  return block;
}

bool HexViewModel::Paste(std::span<const uint8_t> block) {
  if (readOnly_ || !HasData() || block.size() < 4) return false;
  const uint32_t position = HasSelection() ? selStart_ : caretIndex_;
  uint64_t n = static_cast<uint64_t>(block[0]) | static_cast<uint64_t>(block[1]) << 8 |
               static_cast<uint64_t>(block[2]) << 16 | static_cast<uint64_t>(block[3]) << 24;
  // The block holds fewer bytes than its count claims: only those that are there are read.
  n = std::min<uint64_t>(n, block.size() - 4);
  if (position >= Length()) return false;
  if (position + n >= Length() || n >= Length()) n = Length() - position;
  if (n == 0) return false;
  std::memcpy(data_.data() + position, block.data() + 4, static_cast<size_t>(n));
  const uint32_t last = position + static_cast<uint32_t>(n) - 1;
  SetSelection(position, last, true);
  SetCaret(last, false);
  return true;
}

std::string HexViewModel::AddressText(uint32_t row) const {
  const uint64_t address = static_cast<uint64_t>(row) * layout_.bytesPerRow;
  std::string text(addressDigits_, '0');
  for (uint32_t i = 0; i < addressDigits_; ++i) {
    text[addressDigits_ - 1 - i] = kHexDigits[(address >> (4 * i)) & 0x0F];
  }
  return text;
}

std::string HexViewModel::HexText(uint32_t row) const {
  const uint64_t first = static_cast<uint64_t>(row) * layout_.bytesPerRow;
  std::string text;
  for (uint64_t i = first; i < first + layout_.bytesPerRow && i < data_.size(); ++i) {
    if (i != first) text += ' ';
    AppendHexByte(text, data_[i]);
  }
  return text;
}

std::string HexViewModel::AsciiText(uint32_t row) const {
  const uint64_t first = static_cast<uint64_t>(row) * layout_.bytesPerRow;
  std::string text;
  for (uint64_t i = first; i < first + layout_.bytesPerRow && i < data_.size(); ++i) {
    const uint8_t b = data_[i];
    text += b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
  }
  return text;
}

}  // namespace kestrune::debugview
