#include "ui/gdi.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/wnd.h"

namespace kestrune::ui {

MemoryDc::MemoryDc(HDC target, int width, int height) : width_(width), height_(height) {
  dc_ = ::CreateCompatibleDC(target);
  if (dc_ == nullptr) return;
  bitmap_ = ::CreateCompatibleBitmap(target, width, height);
  if (bitmap_ != nullptr) oldBitmap_ = ::SelectObject(dc_, bitmap_);
}

MemoryDc::~MemoryDc() {
  if (dc_ != nullptr && oldBitmap_ != nullptr) ::SelectObject(dc_, oldBitmap_);
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
  if (dc_ != nullptr) ::DeleteDC(dc_);
}

void MemoryDc::CopyTo(HDC target, int x, int y) const {
  if (Ok()) ::BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
}

std::unique_ptr<Gdiplus::Bitmap> LoadPngResource(UINT id, const wchar_t* type, HMODULE module) {
  if (module == nullptr) module = ResourceModule();
  const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (resource == nullptr) return nullptr;
  const DWORD size = ::SizeofResource(module, resource);
  const HGLOBAL loaded = ::LoadResource(module, resource);
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr || size == 0) return nullptr;

  // GDI+ reads pictures from a stream, here one on a movable copy of the resource's bytes.
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  void* target = ::GlobalLock(memory);
  if (target == nullptr) {
    ::GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(target, bytes, size);
  ::GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (::CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
    ::GlobalFree(memory);
    return nullptr;
  }
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
  std::unique_ptr<Gdiplus::Bitmap> picture;
  if (decoded && decoded->GetLastStatus() == Gdiplus::Ok) {
    // A decoded picture keeps reading its stream; a copy owns its pixels and outlives the stream.
    const Gdiplus::Rect all(0, 0, static_cast<INT>(decoded->GetWidth()), static_cast<INT>(decoded->GetHeight()));
    picture.reset(decoded->Clone(all, PixelFormat32bppARGB));
    if (picture && picture->GetLastStatus() != Gdiplus::Ok) picture.reset();
  }
  decoded.reset();
  stream->Release();
  return picture;
}

HBITMAP CopyBitmap(HBITMAP source, BITMAP& info) {
  if (::GetObjectW(source, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  // Rows of the pixel data are padded to whole words: bmWidthBytes per row and plane.
  const size_t size = static_cast<size_t>(info.bmWidthBytes) * static_cast<size_t>(info.bmHeight) *
                      static_cast<size_t>(info.bmPlanes);
  std::vector<uint8_t> bits(size);
  if (::GetBitmapBits(source, static_cast<LONG>(size), bits.data()) == 0) return nullptr;
  return ::CreateBitmap(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel, bits.data());
}

HBITMAP IconToMenuBitmap(HICON icon) {
  const HDC screen = ::GetDC(nullptr);
  const HDC dc = ::CreateCompatibleDC(screen);
  const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  if (dc == nullptr || bitmap == nullptr) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (dc != nullptr) ::DeleteDC(dc);
    return nullptr;
  }
  const HGDIOBJ old = ::SelectObject(dc, bitmap);
  const RECT square{0, 0, 16, 16};
  ::FillRect(dc, &square, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  const auto copy = static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
  ::DeleteObject(bitmap);
  return copy;
}

}  // namespace kestrune::ui
