#pragma once
// Decoding a captured JPEG with GDI+ for the tests: its size and a few of its pixels, compared with the solid
// colour the simulator stand-in painted, within what JPEG at quality 20 and 5 bits a colour leave of it. The
// caller keeps a GDI+ session running (GdiplusForTests).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace kestrune::testing {

struct Rgb {
  int r;
  int g;
  int b;
};

// A decoded JPEG: its size, and its pixels at the centre and at the four corners 6 pixels inside.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<Rgb> samples;
};

inline std::optional<DecodedJpeg> DecodeJpeg(const std::vector<uint8_t>& jpeg) {
  IStream* stream = ::SHCreateMemStream(jpeg.data(), static_cast<UINT>(jpeg.size()));
  if (stream == nullptr) return std::nullopt;
  std::optional<DecodedJpeg> result;
  {
    Gdiplus::Bitmap bitmap(stream);
    if (bitmap.GetLastStatus() == Gdiplus::Ok) {
      DecodedJpeg decoded;
      decoded.width = static_cast<int>(bitmap.GetWidth());
      decoded.height = static_cast<int>(bitmap.GetHeight());
      const int w = decoded.width;
      const int h = decoded.height;
      const int points[5][2] = {{w / 2, h / 2}, {6, 6}, {w - 7, 6}, {6, h - 7}, {w - 7, h - 7}};
      for (const auto& p : points) {
        Gdiplus::Color colour;
        bitmap.GetPixel(p[0], p[1], &colour);
        decoded.samples.push_back({colour.GetR(), colour.GetG(), colour.GetB()});
      }
      result = decoded;
    }
  }
  stream->Release();
  return result;
}

inline bool NearColour(const Rgb& got, const Rgb& want) {
  constexpr int kTolerance = 48;
  return std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
         std::abs(got.b - want.b) <= kTolerance;
}

// Every sample of the picture is near the colour.
inline bool AllNear(const DecodedJpeg& decoded, const Rgb& want) {
  for (const Rgb& sample : decoded.samples) {
    if (!NearColour(sample, want)) return false;
  }
  return !decoded.samples.empty();
}

// A whole JPEG file: it starts with FF D8 and ends with FF D9.
inline bool IsWholeJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[bytes.size() - 2] == 0xFF &&
         bytes.back() == 0xD9;
}

// GDI+ for the decoding, for the whole test program.
class GdiplusForTests : public ::testing::Environment {
 public:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace kestrune::testing
