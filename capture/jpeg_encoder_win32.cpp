#include "capture/jpeg_encoder_win32.h"

#include <objidl.h>
#include <gdiplus.h>

#include <memory>

namespace kestrune {

CLSID FindEncoderByFormat(const GUID& format) {
  UINT count = 0;
  UINT bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || count == 0 || bytes == 0) return GUID_NULL;
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[bytes]);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.get());
  if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return GUID_NULL;
  for (UINT i = 0; i < count; ++i) {
    if (encoders[i].FormatID == format) return encoders[i].Clsid;
  }
  return GUID_NULL;
}

CLSID GetJpegEncoderClsid() {
  // A function-local static is initialised once, also when two threads ask at the same time.
  static const CLSID jpeg = FindEncoderByFormat(Gdiplus::ImageFormatJPEG);
  return jpeg;
}

namespace {

// Releases a COM interface at the end of its scope.
struct StreamRelease {
  void operator()(IStream* stream) const { stream->Release(); }
};

}  // namespace

bool EncodeJpeg(const Rgb555Image& image, std::vector<uint8_t>& out, long quality) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.stride()) * static_cast<size_t>(image.height)) {
    return false;
  }
  const CLSID encoder = GetJpegEncoderClsid();
  if (encoder == GUID_NULL) return false;
  IStream* raw = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &raw)) || raw == nullptr) return false;
  const std::unique_ptr<IStream, StreamRelease> stream(raw);

  // The bitmap reads the image's own pixels; it does not outlive them.
  Gdiplus::Bitmap bitmap(image.width, image.height, image.stride() * 2, PixelFormat16bppRGB555,
                         reinterpret_cast<BYTE*>(const_cast<uint16_t*>(image.pixels.data())));
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
  bitmap.SetResolution(96.0f, 96.0f);

  Gdiplus::EncoderParameters parameters{};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  ULONG value = static_cast<ULONG>(quality);
  parameters.Parameter[0].Value = &value;
  if (bitmap.Save(stream.get(), &encoder, &parameters) != Gdiplus::Ok) return false;

  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart == 0 ||
      stat.cbSize.QuadPart > 64u * 1024 * 1024) {
    return false;
  }
  const LARGE_INTEGER start{};
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  if (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) || read != bytes.size()) return false;
  out = std::move(bytes);
  return true;
}

}  // namespace kestrune
