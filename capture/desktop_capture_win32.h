#pragma once
// CDesktopCapture: the desktop capture of the Windows build. Each monitor output that holds a part of a capture
// region is read through DXGI desktop duplication with Direct3D 11; an output whose duplication cannot be set up
// (remote sessions, some drivers, wine) is read with a GDI blit of just the needed rectangles from the screen.
// Duplication is tried again only every kDuplicationRetryMs, not on every tick. The pixels go through the
// portable CaptureComposite into one 16-bit image per region, which EncodeRegion turns into JPEG with GDI+.
//
// The object has no lock of its own: the capture stream keeps an Init from running while a tick uses it.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "capture/capture_composite.h"
#include "capture/capture_stream.h"

namespace kestrune {

inline constexpr uint64_t kDuplicationRetryMs = 30000;

class CDesktopCapture final : public IDesktopCapture {
 public:
  CDesktopCapture();   // starts GDI+ for itself
  ~CDesktopCapture() override;
  CDesktopCapture(const CDesktopCapture&) = delete;
  CDesktopCapture& operator=(const CDesktopCapture&) = delete;

  // (Re)builds everything for these regions: black region images, then the outputs. False when no output holds
  // a part of a region (the images exist, CaptureFrame fails).
  bool Init(const std::vector<IntRect>& regions) override;
  // Drops the outputs, their devices and the composite.
  void Release();
  // Releases the old outputs and sets up one frame source per output that holds a part of a region: duplication
  // where it works (and was not refused less than kDuplicationRetryMs ago), a GDI blit elsewhere. S_OK when at
  // least one output holds a part, E_FAIL otherwise.
  HRESULT SetupDuplication();

  FrameResult CaptureFrame() override;
  bool IsRegionCaptured(int region) const override { return composite_.IsRegionCaptured(region); }
  bool EncodeRegion(int region, std::vector<uint8_t>& jpeg) override;

  // How many outputs are read by duplication and how many by GDI blits.
  size_t DuplicatedOutputs() const { return duplicated_; }
  size_t BlittedOutputs() const { return composite_.SourceCount() - duplicated_; }

 private:
  bool DuplicationRetryDue() const;

  CaptureComposite composite_;
  std::vector<IntRect> regions_;
  ULONG_PTR gdiplusToken_ = 0;
  size_t duplicated_ = 0;
  uint64_t lastDuplicationFailure_ = 0;  // GetTickCount64 of the last failed duplication; 0 for none
};

}  // namespace kestrune
