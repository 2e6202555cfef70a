#pragma once
// JPEG encoding of a region image with GDI+. The caller keeps a GDI+ session running (CDesktopCapture starts one
// for itself).
#include <windows.h>

#include <cstdint>
#include <vector>

#include "capture/capture_geometry.h"

namespace kestrune {

inline constexpr long kCaptureJpegQuality = 20;

// The class id of the first GDI+ image encoder whose format id is `format`; GUID_NULL when there is none.
CLSID FindEncoderByFormat(const GUID& format);
// GDI+'s JPEG encoder, looked up once per process.
CLSID GetJpegEncoderClsid();

// The whole JPEG file of the image at quality 20 and 96 dpi. False when encoding fails or gives no bytes; `out`
// is then left as it was.
bool EncodeJpeg(const Rgb555Image& image, std::vector<uint8_t>& out, long quality = kCaptureJpegQuality);

}  // namespace kestrune
