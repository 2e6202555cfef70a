#include "mainwnd/model/header_paint.h"

#include <string>

#include "mainwnd/model/ui_text.h"

namespace kestrune {

namespace {

constexpr int kPulseHalf = PulseTable::kSize / 2;
constexpr int kPulseOverGear = 50;
constexpr int kPulseOverHeader = 75;

constexpr int kLinkIconLeft = 125;
constexpr int kLinkIconTop = 30;
constexpr int kLinkIconStep = 40;
constexpr int kLinkIconSize = 32;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

}  // namespace

PulseTable::PulseTable() {
  for (int i = 0; i < kSize; ++i) {
    values_[static_cast<size_t>(i)] = i < kPulseHalf ? static_cast<float>(i) / kPulseHalf
                                                     : 1.0f - static_cast<float>(i - kPulseHalf) / kPulseHalf;
  }
}

int NextPulsePosition(int position, HoverState hover) {
  position = (position + 1) % PulseTable::kSize;
  if (position < 0) position = 0;
  if (hover == HoverState::Gear) return kPulseOverGear;
  if (hover == HoverState::Header) return kPulseOverHeader;
  return position;
}

ColorScales GearColorScales(float pulseAlpha, bool controlHeld) {
  ColorScales scales;
  scales.alpha = pulseAlpha;
  if (controlHeld) scales.green = scales.blue = 0;
  return scales;
}

void HeaderGeometry::Layout(const PixelRect& rateControl, const PixelRect& separator) {
  header_ = PixelRect{-1, 0, rateControl.right + 5, separator.top};
  gear_.left = header_.left + kGearOffset;
  gear_.top = header_.top + kGearOffset;
  gear_.right = gear_.left + kGearSize;
  gear_.bottom = gear_.top + kGearSize;
}

PixelRect HeaderGeometry::LinkIconDrawRect(int k) {
  const int left = kLinkIconLeft + kLinkIconStep * k;
  return PixelRect{left, kLinkIconTop, left + kLinkIconSize, kLinkIconTop + kLinkIconSize};
}

void HeaderGeometry::PlaceLinkIcons() {
  for (int k = 0; k < kLinkIconCount; ++k) {
    PixelRect& rect = linkIcons_[static_cast<size_t>(k)];
    if (rect.IsEmpty()) rect = LinkIconDrawRect(k);
  }
}

HoverState HeaderGeometry::HoverAt(PixelPoint client) const {
  if (gear_.Contains(client.x, client.y)) return HoverState::Gear;
  if (header_.Contains(client.x, client.y)) return HoverState::Header;
  return HoverState::Elsewhere;
}

std::optional<int> HeaderGeometry::LinkIconAt(PixelPoint client) const {
  for (int k = 0; k < kLinkIconCount; ++k) {
    if (linkIcons_[static_cast<size_t>(k)].Contains(client.x, client.y)) return k;
  }
  return std::nullopt;
}

PixelRect HeaderGeometry::CaptureRateTextRect(int logoHeight) const {
  return PixelRect{460, 7, header_.right - 38, logoHeight - 2};
}

CursorDecision DecideCursor(const HeaderGeometry& header, bool installationExists, PixelPoint client, ListHit list) {
  std::optional<HoverState> hover;
  if (installationExists) {
    hover = header.HoverAt(client);
    if (*hover == HoverState::Gear) return {hover, CursorShape::Hand};
    if (list == ListHit::NameOrAddressCell) return {hover, CursorShape::Cell};
    if (list == ListHit::Other) return {hover, CursorShape::Default};
  }
  if (header.LinkIconAt(client)) return {hover, CursorShape::Hand};
  return {hover, CursorShape::Default};
}

PixelRect VersionTextRect(int bitmapWidth, int bitmapHeight) {
  return PixelRect{2, 0, bitmapWidth - 6, bitmapHeight - 2};
}

std::string VersionLine(const std::array<int, 4>& version) {
  return "PRODUCT 1903A, KESTRUNE v" + std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
         std::to_string(version[2]) + "." + std::to_string(version[3]) + ", LUA SCRIPT v2.0";
}

uint32_t CaptureRateColor(int capturesPerSecond) {
  return capturesPerSecond > kCaptureRateWarning ? Rgb(0xFF, 0, 0) : Rgb(0x42, 0x42, 0x42);
}

std::string CaptureRateText(std::string_view templ, int capturesPerSecond, int capturesLastSecond) {
  return FormatFirstInt(templ, capturesPerSecond) + "(" + std::to_string(capturesLastSecond) + ")";
}

}  // namespace kestrune
