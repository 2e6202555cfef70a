#pragma once
// Drawing helpers: a memory device context for flicker-free painting, the GDI+ session and pictures loaded
// from the program's resources.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

namespace kestrune::ui {

// A memory device context with a compatible bitmap of a given size, to paint into and then copy out whole.
class MemoryDc {
 public:
  MemoryDc(HDC target, int width, int height);
  ~MemoryDc();
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  bool Ok() const { return dc_ != nullptr && bitmap_ != nullptr; }
  HDC Dc() const { return dc_; }
  // Copies the whole picture to (x, y) of target.
  void CopyTo(HDC target, int x = 0, int y = 0) const;

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  int width_;
  int height_;
};

// Starts GDI+ for the lifetime of the object.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool Ok() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

// A picture (PNG or any format GDI+ reads) from a resource of the given type, e.g. L"PNG". The picture owns its
// pixels. Null when the resource is missing or cannot be read.
std::unique_ptr<Gdiplus::Bitmap> LoadPngResource(UINT id, const wchar_t* type, HMODULE module = nullptr);

// A new 16 x 16 bitmap for a menu item: the icon drawn on the button-face colour. The caller deletes it.
HBITMAP IconToMenuBitmap(HICON icon);

}  // namespace kestrune::ui
