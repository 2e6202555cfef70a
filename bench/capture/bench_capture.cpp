// The portable half of one capture tick with two 426 x 461 MFCD halves: the frame copied into the composite and
// both halves converted to 16-bit region images. The screen grab and the JPEG encoding are Windows calls; their
// cost is measured under wine by bench_capture_tick (bench_capture_tick_win32.cpp).
#include <benchmark/benchmark.h>

#include <vector>

#include "capture/capture_composite.h"
#include "capture/capture_geometry.h"

namespace kestrune {
namespace {

constexpr int kOutputWidth = 1920;
constexpr int kOutputHeight = 1080;

// An 852 x 461 MFCD area at the output's top right, cut into two 426 x 461 halves side by side.
const std::vector<IntRect> kRegions = {{1068, 0, 1494, 461}, {1494, 0, 1920, 461}};

// An output whose every frame is a fresh copy of a mapped surface (what duplication hands over).
class SurfaceSource final : public IFrameSource {
 public:
  SurfaceSource() : pixels_(static_cast<size_t>(kOutputWidth) * kOutputHeight, 0x00336699u) {}
  IntRect DesktopRect() const override { return {0, 0, kOutputWidth, kOutputHeight}; }
  FrameResult CaptureInto(const CompositeView& composite, IntPoint origin, const std::vector<CapturePart>&) override {
    const SurfaceView surface{reinterpret_cast<const uint8_t*>(pixels_.data()), kOutputWidth * 4u, kOutputWidth,
                              kOutputHeight};
    CopyRotatedFrame(surface, OutputRotation::kIdentity, kOutputWidth, kOutputHeight, composite, -origin.x, -origin.y);
    return FrameResult::kCaptured;
  }

 private:
  std::vector<uint32_t> pixels_;
};

// What the GDI path delivers: only the two halves' rectangles are copied, then converted.
class PartsSource final : public IFrameSource {
 public:
  PartsSource() : pixels_(426u * 461u, 0x00336699u) {}
  IntRect DesktopRect() const override { return {0, 0, kOutputWidth, kOutputHeight}; }
  FrameResult CaptureInto(const CompositeView& composite, IntPoint origin,
                          const std::vector<CapturePart>& parts) override {
    for (const CapturePart& part : parts) {
      const SurfaceView surface{reinterpret_cast<const uint8_t*>(pixels_.data()), 426u * 4u, 426, 461};
      CopyRotatedFrame(surface, OutputRotation::kIdentity, RectWidth(part.rect), RectHeight(part.rect), composite,
                       part.rect.left - origin.x, part.rect.top - origin.y);
    }
    return FrameResult::kCaptured;
  }

 private:
  std::vector<uint32_t> pixels_;
};

template <class Source>
void BM_CaptureCopyAndConvert(benchmark::State& state) {
  CaptureComposite composite;
  composite.SetRegions(kRegions);
  std::vector<std::unique_ptr<IFrameSource>> sources;
  sources.push_back(std::make_unique<Source>());
  composite.SetSources(std::move(sources));
  for (auto _ : state) {
    benchmark::DoNotOptimize(composite.Capture());
    benchmark::DoNotOptimize(composite.Image(1)->pixels.data());
  }
  // The share of one core, in percent, that 30 such passes a second take: 3000 x the seconds of one pass
  // (Google Benchmark prints the value with an "s" after it).
  state.counters["core_percent_at_30_per_s"] =
      benchmark::Counter(1.0 / 3000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_CaptureCopyAndConvert, SurfaceSource)->Name("BM_CaptureWholeOutputAndConvert")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CaptureCopyAndConvert, PartsSource)->Name("BM_CaptureHalvesAndConvert")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrune
