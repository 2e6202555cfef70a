#include "capture/capture_composite.h"

#include <algorithm>

namespace kestrune {

void CaptureComposite::SetRegions(const std::vector<IntRect>& regions) {
  ClearSources();
  regions_ = regions;
  images_.clear();
  for (const IntRect& region : regions_) {
    Rgb555Image image;
    image.width = std::max(0, RectWidth(region));
    image.height = std::max(0, RectHeight(region));
    image.pixels.assign(static_cast<size_t>(image.stride()) * static_cast<size_t>(image.height), 0);
    images_.push_back(std::move(image));
  }
  delivered_.assign(regions_.size(), {});
}

void CaptureComposite::SetSources(std::vector<std::unique_ptr<IFrameSource>> sources) {
  ClearSources();
  for (auto& source : sources) {
    if (!source) continue;
    std::vector<CapturePart> parts = PartsOnOutput(regions_, source->DesktopRect());
    if (parts.empty()) continue;
    desktop_ = UnionRects(desktop_, source->DesktopRect());
    outputs_.push_back({std::move(source), std::move(parts)});
  }
  composite_.assign(static_cast<size_t>(RectWidth(desktop_)) * static_cast<size_t>(RectHeight(desktop_)), 0);
}

void CaptureComposite::ClearSources() {
  outputs_.clear();
  desktop_ = {};
  composite_.clear();
}

FrameResult CaptureComposite::Capture() {
  if (composite_.empty()) return FrameResult::kFailed;
  const CompositeView composite = Composite();
  const IntPoint origin{desktop_.left, desktop_.top};
  bool failed = false;
  bool delivered = false;
  for (const Output& output : outputs_) {
    switch (output.source->CaptureInto(composite, origin, output.parts)) {
      case FrameResult::kCaptured:
        CopyPartsToImages(output);
        delivered = true;
        break;
      case FrameResult::kNoNewFrame: break;  // its regions keep their old pixels
      case FrameResult::kFailed: failed = true; break;
    }
  }
  if (failed) return FrameResult::kFailed;
  return delivered ? FrameResult::kCaptured : FrameResult::kNoNewFrame;
}

void CaptureComposite::CopyPartsToImages(const Output& output) {
  const CompositeView composite = Composite();
  for (const CapturePart& part : output.parts) {
    const IntRect& region = regions_[static_cast<size_t>(part.region)];
    const IntRect from{part.rect.left - desktop_.left, part.rect.top - desktop_.top, part.rect.right - desktop_.left,
                       part.rect.bottom - desktop_.top};
    ConvertToRgb555(composite, from, images_[static_cast<size_t>(part.region)], part.rect.left - region.left,
                    part.rect.top - region.top);
    auto& delivered = delivered_[static_cast<size_t>(part.region)];
    if (std::find(delivered.begin(), delivered.end(), part.rect) == delivered.end()) delivered.push_back(part.rect);
  }
}

bool CaptureComposite::IsRegionCaptured(int region) const {
  if (region < 0 || static_cast<size_t>(region) >= regions_.size()) return false;
  const auto& delivered = delivered_[static_cast<size_t>(region)];
  bool anyPart = false;
  for (const Output& output : outputs_) {
    for (const CapturePart& part : output.parts) {
      if (part.region != region) continue;
      anyPart = true;
      if (std::find(delivered.begin(), delivered.end(), part.rect) == delivered.end()) return false;
    }
  }
  return anyPart;
}

const Rgb555Image* CaptureComposite::Image(int region) const {
  if (region < 0 || static_cast<size_t>(region) >= images_.size()) return nullptr;
  return &images_[static_cast<size_t>(region)];
}

void DuplicationRetry::Tried(size_t duplicated, size_t blitted) {
  if (duplicated > 0 && blitted == 0) {
    lastIncomplete_.reset();
  } else {
    lastIncomplete_ = nowMs_();
  }
  unproven_ = duplicated > 0;
}

void DuplicationRetry::Captured(bool failed) {
  if (!unproven_) return;
  unproven_ = false;
  if (failed) lastIncomplete_ = nowMs_();
}

}  // namespace kestrune
