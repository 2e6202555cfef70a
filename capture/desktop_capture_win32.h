#pragma once
// CDesktopCapture: the desktop capture of the Windows build. Each monitor output that holds a part of a capture
// region is read through DXGI desktop duplication with Direct3D 11; an output whose duplication cannot be set up
// (remote sessions, some drivers, wine), or that DXGI does not list with its monitor's rectangle, is read with a
// GDI blit of just the needed rectangles from the screen. When a set-up leaves any output to blits, or its
// duplication fails its first capture, duplication is tried again only after kDuplicationRetryMs (DuplicationRetry),
// not on every tick. The pixels go through the portable CaptureComposite into one 16-bit image per region, which
// EncodeRegion turns into JPEG with GDI+.
//
// The object has no lock of its own: the capture stream keeps an Init from running while a tick uses it.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "capture/capture_composite.h"
#include "capture/capture_stream.h"

namespace kestrune {

// Sets up desktop duplication for the outputs that hold a part of the regions. The outputs it returns are read by
// duplication; every other monitor that holds a part is read by GDI blits.
using DuplicateOutputs = std::function<std::vector<std::unique_ptr<IFrameSource>>(const std::vector<IntRect>& regions)>;

class CDesktopCapture final : public IDesktopCapture {
 public:
  CDesktopCapture();   // starts GDI+ for itself; DXGI duplication, timed by GetTickCount64
  // The same with the duplication set-up and the clock of the retry given (the tests use their own).
  CDesktopCapture(DuplicateOutputs duplicate, std::function<uint64_t()> nowMs);
  ~CDesktopCapture() override;
  CDesktopCapture(const CDesktopCapture&) = delete;
  CDesktopCapture& operator=(const CDesktopCapture&) = delete;

  // (Re)builds everything for these regions: black region images, then the outputs. False when no output holds
  // a part of a region (the images exist, CaptureFrame fails).
  bool Init(const std::vector<IntRect>& regions) override;
  // Drops the outputs, their devices and the composite.
  void Release();
  // Releases the old outputs and sets up one frame source per output that holds a part of a region: duplication
  // where it works (tried only when DuplicationRetry allows it), a GDI blit elsewhere. S_OK when at least one
  // output holds a part, E_FAIL otherwise.
  HRESULT SetupDuplication();

  FrameResult CaptureFrame() override;
  bool IsRegionCaptured(int region) const override { return composite_.IsRegionCaptured(region); }
  bool EncodeRegion(int region, std::vector<uint8_t>& jpeg) override;

  // How many outputs are read by duplication and how many by GDI blits.
  size_t DuplicatedOutputs() const { return duplicated_; }
  size_t BlittedOutputs() const { return composite_.SourceCount() - duplicated_; }

 private:
  DuplicateOutputs duplicate_;
  DuplicationRetry retry_;
  CaptureComposite composite_;
  std::vector<IntRect> regions_;
  ULONG_PTR gdiplusToken_ = 0;
  size_t duplicated_ = 0;
};

}  // namespace kestrune
