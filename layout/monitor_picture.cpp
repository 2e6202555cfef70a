#include "layout/monitor_picture.h"

#include <algorithm>

namespace kestrune {

MonitorLook LookOf(const MonitorRecord& record, DrawingMode mode) {
  MonitorLook look;
  look.full = mode != DrawingMode::kOwnLook || record.visible != 0;
  look.selectedBezel = mode == DrawingMode::kSelectedLook || (mode == DrawingMode::kOwnLook && record.selectedLook == 1);
  if (look.selectedBezel) {
    look.badgePen = {104, 126, 174};
    look.badgeOuter = record.primary != 0 ? Rgba{255, 192, 192} : Rgba{204, 226, 255};
    look.badgeInner = {52, 63, 155};
  } else {
    look.badgePen = {104, 104, 104};
    look.badgeOuter = {152, 152, 152};
    look.badgeInner = {104, 104, 104};
  }
  return look;
}

Rgba NumberColor(const MonitorRecord& record) {
  return record.listMark != 0 ? Rgba{128, 255, 128} : Rgba{255, 255, 255};
}

Rgba OverlayNumberColor(const MonitorRecord& record) {
  return record.listMark != 0 ? Rgba{255, 128, 128} : Rgba{255, 255, 255};
}

CFloatRect BadgeSquare(const CFloatRect& monitor) {
  CFloatRect badge;
  badge.SetRect(monitor.right - 40.0, monitor.bottom - 48.0, monitor.right - 8.0, monitor.bottom - 16.0);
  return badge;
}

CFloatRect BadgeNumberBox(const CFloatRect& badge) {
  CFloatRect box;
  box.SetRect(badge.left + 1.0, badge.top + 1.0, badge.left + 33.0, badge.top + 33.0);
  return box;
}

CFloatRect PrimaryLabelBox(const CFloatRect& monitor) {
  CFloatRect box;
  box.SetRect(monitor.left + 5.0, monitor.bottom - 35.0, monitor.left + 5.0 + monitor.Width(), monitor.bottom - 5.0);
  return box;
}

namespace {

// Source offset and destination of tile `i` of `count` + 1 tiles along one side from `low` to `high`.
void PlaceAlong(int i, int count, float low, float high, int& source, int& destination) {
  const bool last = i == count && i != 0;
  source = i == 0 ? 0 : (last ? 2 * kBezelTileSize : kBezelTileSize);
  destination = last ? TruncateToInt(high - static_cast<float>(kBezelTileSize))
                     : TruncateToInt(static_cast<double>(low) + kBezelTileSize * i);
}

}  // namespace

std::vector<BezelTile> PlaceBezelTiles(const CFloatRect& monitor) {
  const int columns = TruncateToInt(monitor.Width() / kBezelTileSize);
  const int rows = TruncateToInt(monitor.Height() / kBezelTileSize);
  std::vector<BezelTile> tiles;
  if (columns < 0 || rows < 0) return tiles;
  tiles.reserve(static_cast<size_t>(columns + 1) * static_cast<size_t>(rows + 1));
  for (int i = 0; i <= columns; ++i) {
    for (int k = 0; k <= rows; ++k) {
      BezelTile tile;
      PlaceAlong(i, columns, monitor.left, monitor.right, tile.sourceX, tile.x);
      PlaceAlong(k, rows, monitor.top, monitor.bottom, tile.sourceY, tile.y);
      tiles.push_back(tile);
    }
  }
  return tiles;
}

void MonitorPicture::SetCreatedRect(CFloatRect& window) {
  if (window.Width() < kLeastPictureWindow) window.right = window.left + kLeastPictureWindow;
  if (window.Height() < kLeastPictureWindow) window.bottom = window.top + kLeastPictureWindow;
  drawing_.SetRect(0.0, 0.0, window.Width(), window.Height());
  drawing_.DeflateRect(kPictureMargin, kPictureMargin);
}

void MonitorPicture::Resize(int cx, int cy) {
  drawing_.SetRect(0.0, 0.0, std::max(cx, kLeastPictureWindow), std::max(cy, kLeastPictureWindow));
  drawing_.DeflateRect(kPictureMargin, kPictureMargin);
}

bool MonitorPicture::Layout() {
  int minLeft = 0;
  int minTop = 0;
  int maxRight = 0;
  int maxBottom = 0;
  for (const MonitorRecord& record : monitors_) {
    maxRight = std::max(maxRight, record.monitor.right);
    maxBottom = std::max(maxBottom, record.monitor.bottom);
    minLeft = std::min(minLeft, record.monitor.left);
    minTop = std::min(minTop, record.monitor.top);
  }
  const double boxWidth = static_cast<double>(maxRight) - minLeft;
  const double boxHeight = static_cast<double>(maxBottom) - minTop;
  if (boxWidth <= 0.0 || boxHeight <= 0.0) return false;

  const double sx = drawing_.Width() / boxWidth;
  const double sy = drawing_.Height() / boxHeight;
  scale_ = sy > sx ? sx : sy;
  offsetX_ = TruncateToInt((drawing_.Width() - boxWidth * scale_) / 2.0);
  offsetY_ = TruncateToInt((drawing_.Height() - boxHeight * scale_) / 2.0);
  desktopBounds_.SetRect(minLeft, minTop, maxRight, maxBottom);

  for (size_t j = 0; j < monitors_.size(); ++j) {
    MonitorRecord& record = monitors_[j];
    record.canvas = CFloatRect(record.monitor);
    MonitorToClient(record.canvas);
    record.index = static_cast<int>(j);
  }
  return true;
}

void MonitorPicture::MonitorToClient(CFloatRect& rect) const {
  const auto x = [&](float value) { return offsetX_ + static_cast<double>(value - desktopBounds_.left) * scale_; };
  const auto y = [&](float value) { return offsetY_ + static_cast<double>(value - desktopBounds_.top) * scale_; };
  rect.SetRect(x(rect.left), y(rect.top), x(rect.right), y(rect.bottom));
}

void MonitorPicture::ClientToMonitor(CFloatRect& rect) const {
  rect.OffsetRect(-kPictureMargin, -kPictureMargin);
  const auto x = [&](float value) {
    return static_cast<double>(value - static_cast<float>(offsetX_)) / scale_ + desktopBounds_.left;
  };
  const auto y = [&](float value) {
    return static_cast<double>(value - static_cast<float>(offsetY_)) / scale_ + desktopBounds_.top;
  };
  rect.SetRect(x(rect.left), y(rect.top), x(rect.right), y(rect.bottom));
}

MonitorRecord* MonitorPicture::GetMonitor(int index) {
  if (monitors_.empty()) return nullptr;
  if (index < 0 || index >= GetMonitorCount()) index = 0;
  return &monitors_[static_cast<size_t>(index)];
}

const MonitorRecord* MonitorPicture::GetMonitor(int index) const {
  return const_cast<MonitorPicture*>(this)->GetMonitor(index);
}

void MonitorPicture::SetMonitorSelected(int index, int value) {
  if (index < 0 || index >= GetMonitorCount()) return;
  monitors_[static_cast<size_t>(index)].selectedLook = value;
}

const MonitorRecord* MonitorPicture::MonitorAt(const IntPoint& canvasPoint) const {
  for (const MonitorRecord& record : monitors_) {
    if (record.canvas.PtInRect(canvasPoint) != 0) return &record;
  }
  return nullptr;
}

}  // namespace kestrune
