#pragma once
// Drawing helpers: a memory device context for flicker-free painting, the GDI+ session and pictures loaded
// from the program's resources.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <utility>

namespace kestrune::ui {

// Owns one GDI object (a font, bitmap, brush or pen) and deletes it. Deselect it from every device context first
// (SelectionScope does that), since a selected object is not deleted.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  void Reset(Handle handle = nullptr) {
    if (handle_ != nullptr) ::DeleteObject(handle_);
    handle_ = handle;
  }
  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  Handle handle_ = nullptr;
};
using Font = GdiObject<HFONT>;
using BitmapHandle = GdiObject<HBITMAP>;

// A memory device context compatible with another (or with the screen for null), deleted at the end.
class CompatibleDc {
 public:
  explicit CompatibleDc(HDC target) : dc_(::CreateCompatibleDC(target)) {}
  ~CompatibleDc() {
    if (dc_ != nullptr) ::DeleteDC(dc_);
  }
  CompatibleDc(const CompatibleDc&) = delete;
  CompatibleDc& operator=(const CompatibleDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects an object into a device context and puts the previous object back at the end of the scope.
class SelectionScope {
 public:
  SelectionScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
  ~SelectionScope() {
    if (old_ != nullptr && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
  }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;
  // False when the object could not be selected (e.g. a bitmap that does not suit the context).
  bool Ok() const { return old_ != nullptr && old_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Text drawing with a font, a colour and a transparent background; the context's previous font, text colour and
// background mode come back at the end of the scope.
class TextScope {
 public:
  TextScope(HDC dc, HFONT font, COLORREF color)
      : dc_(dc), font_(dc, font), color_(::SetTextColor(dc, color)), mode_(::SetBkMode(dc, TRANSPARENT)) {}
  ~TextScope() {
    ::SetBkMode(dc_, mode_);
    ::SetTextColor(dc_, color_);
  }
  TextScope(const TextScope&) = delete;
  TextScope& operator=(const TextScope&) = delete;

 private:
  HDC dc_;
  SelectionScope font_;
  COLORREF color_;
  int mode_;
};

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

// A copy of a bitmap with the same width, height, planes and bits per pixel, holding the same bits; info receives
// that description. Null when the bitmap cannot be read. The caller deletes the copy.
HBITMAP CopyBitmap(HBITMAP source, BITMAP& info);

// A new 16 x 16 bitmap for a menu item: the icon drawn on the button-face colour. The caller deletes it.
HBITMAP IconToMenuBitmap(HICON icon);

}  // namespace kestrune::ui
