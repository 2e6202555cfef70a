#pragma once
// CaptureComposite: the portable heart of the desktop capture. It keeps the capture regions, one 16-bit image per
// region, the monitor outputs that hold a part of a region (each behind IFrameSource) and the composite picture
// of those outputs. A capture pass asks every output for its newest frame, copies what arrived into the
// composite, and converts the parts of the outputs that delivered into their regions' images.
//
// An output with nothing new keeps its old pixels and the other outputs are still captured. A region counts as
// captured once each of its parts has been delivered since the regions were set, so a region whose image is
// still black is never sent.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "capture/capture_geometry.h"
#include "capture/capture_stream.h"

namespace kestrune {

// One monitor output as the capture reads it: DXGI desktop duplication, or a GDI blit where that is missing.
class IFrameSource {
 public:
  virtual ~IFrameSource() = default;
  // The output's rectangle on the virtual desktop.
  virtual IntRect DesktopRect() const = 0;
  // Copies the output's newest frame into the composite, whose top-left pixel is desktop point `origin`; only
  // `parts` (desktop coordinates, on this output) are needed. kNoNewFrame leaves the composite as it was.
  virtual FrameResult CaptureInto(const CompositeView& composite, IntPoint origin,
                                  const std::vector<CapturePart>& parts) = 0;
};

class CaptureComposite {
 public:
  // New regions: black images of each region's size, no outputs, no composite, nothing captured.
  void SetRegions(const std::vector<IntRect>& regions);
  // The outputs to capture from; those without a part of a region are dropped. The composite covers the kept
  // outputs and starts black. Images and what has been captured stay as they are.
  void SetSources(std::vector<std::unique_ptr<IFrameSource>> sources);
  // Drops the outputs and the composite.
  void ClearSources();

  // One pass over every output. kFailed when there is no composite or an output failed (the others are still
  // captured), kCaptured when at least one output delivered, kNoNewFrame otherwise.
  FrameResult Capture();

  bool IsRegionCaptured(int region) const;
  const Rgb555Image* Image(int region) const;
  size_t RegionCount() const { return regions_.size(); }
  size_t SourceCount() const { return outputs_.size(); }
  const IntRect& DesktopRect() const { return desktop_; }
  CompositeView Composite() { return {composite_.data(), RectWidth(desktop_), RectHeight(desktop_)}; }

 private:
  struct Output {
    std::unique_ptr<IFrameSource> source;
    std::vector<CapturePart> parts;
  };
  void CopyPartsToImages(const Output& output);

  std::vector<IntRect> regions_;
  std::vector<Rgb555Image> images_;
  std::vector<Output> outputs_;
  IntRect desktop_;
  std::vector<uint32_t> composite_;
  // Per region: the part rectangles delivered since SetRegions. A region is captured when every part it has on
  // the current outputs is among them.
  std::vector<std::vector<IntRect>> delivered_;
};

// When the desktop capture tries desktop duplication again. A set-up that left any output to GDI blits (its
// duplication refused, the output not listed by DXGI, or listed with another rectangle than its monitor's) or that
// found no output at all is not tried again for kDuplicationRetryMs, whether the next set-up comes from a capture
// pass or from a new Init. So is a set-up whose duplication fails its first capture pass: it would fail again on
// every rebuild. A set-up that duplicated every output it needed and captures is not retried, and one that has
// captured is set up again at once when it fails later (its access lost on a mode change, say).
inline constexpr uint64_t kDuplicationRetryMs = 30000;

class DuplicationRetry {
 public:
  // `nowMs`: a monotonic clock in milliseconds.
  explicit DuplicationRetry(std::function<uint64_t()> nowMs) : nowMs_(std::move(nowMs)) {}

  // Whether a set-up may try duplication now.
  bool MayTry() const { return !lastIncomplete_ || Elapsed(); }
  // Whether a capture pass should set up again to try duplication: the last try left outputs to blits (or found
  // none) and kDuplicationRetryMs have passed since.
  bool Due() const { return lastIncomplete_ && Elapsed(); }
  // After a try: how many outputs duplication took and how many were left to blits.
  void Tried(size_t duplicated, size_t blitted);
  // After a capture pass: whether it failed.
  void Captured(bool failed);

 private:
  bool Elapsed() const { return nowMs_() - *lastIncomplete_ >= kDuplicationRetryMs; }

  std::function<uint64_t()> nowMs_;
  std::optional<uint64_t> lastIncomplete_;  // the time of the last try that left outputs to blits
  bool unproven_ = false;                   // the last try duplicated outputs that have not captured yet
};

}  // namespace kestrune
