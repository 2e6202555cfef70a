// Feeds random bytes to the monitor-setup data reader. What it reads must be sound (finite coordinates, usable
// rectangles) and must read back the same after it is written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "simsetup/monitor_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrune;
  MonitorSetupData read;
  if (DecodeMonitorData(std::string_view(reinterpret_cast<const char*>(data), size), read) !=
      MonitorDataStatus::kRead) {
    return 0;
  }
  if (read.viewports.size() > size / kCustomViewportItemSize) std::abort();
  for (const CustomViewportItem& item : read.viewports) {
    if (!(item.rect.Width() > 0 && item.rect.Width() <= kMaxViewportExtent)) std::abort();
    if (!(item.rect.Height() > 0 && item.rect.Height() <= kMaxViewportExtent)) std::abort();
  }
  const CFloatRect* rects[] = {&read.layout.simulatorCanvas, &read.layout.centerCanvas, &read.layout.mfcdCanvas,
                               &read.layout.simulatorDesktop, &read.layout.centerDesktop, &read.layout.mfcdDesktop,
                               &read.options.kneeboardCanvas, &read.options.kneeboardDesktop};
  for (const CFloatRect* rect : rects) {
    for (float value : {rect->left, rect->top, rect->right, rect->bottom}) {
      if (!std::isfinite(value)) std::abort();
    }
    rect->ToCRect();
    rect->CenterPoint();
  }
  MonitorSetupData again;
  if (DecodeMonitorData(EncodeMonitorData(read), again) != MonitorDataStatus::kRead) std::abort();
  if (!(again.viewports == read.viewports) || !(again.options.reserved == read.options.reserved)) std::abort();
  return 0;
}
