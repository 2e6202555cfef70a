#pragma once
// GDI+ drawing shared by the monitor picture and the layout canvas: colours, rectangles and centred text.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "layout/layout_canvas.h"
#include "layout/monitor_picture.h"

namespace kestrune {

inline Gdiplus::Color ToColor(const Rgba& c) { return Gdiplus::Color(c.alpha, c.red, c.green, c.blue); }

inline Gdiplus::RectF ToRectF(const CFloatRect& r) {
  return Gdiplus::RectF(r.left, r.top, static_cast<Gdiplus::REAL>(r.Width()), static_cast<Gdiplus::REAL>(r.Height()));
}

// (left, top, width - 1, height - 1) in whole pixels, as the canvas fills and outlines its areas.
inline Gdiplus::Rect ToPaintRect(const CFloatRect& r) {
  const PixelBox box = PaintBox(r);
  return Gdiplus::Rect(box.x, box.y, box.width, box.height);
}

// A GDI+ font of a face and a pixel height, resolved the way GDI resolves text (a face the system lacks, such as
// "Arial Black" under wine, gets the system's stand-in for it). Null when no font can be made.
inline std::unique_ptr<Gdiplus::Font> MakePixelFont(const wchar_t* face, int pixels) {
  LOGFONTW logFont{};
  logFont.lfHeight = -pixels;
  logFont.lfWeight = FW_NORMAL;
  logFont.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
  const HDC screen = ::GetDC(nullptr);
  auto font = std::make_unique<Gdiplus::Font>(screen, &logFont);
  ::ReleaseDC(nullptr, screen);
  if (font->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return font;
}

// Text vertically centred in a box and aligned horizontally; nothing without a font.
inline void DrawBoxedText(Gdiplus::Graphics& graphics, const std::wstring& text, const Gdiplus::Font* font,
                          const CFloatRect& box, Gdiplus::StringAlignment horizontal, const Rgba& color) {
  if (font == nullptr) return;
  Gdiplus::StringFormat format;
  format.SetAlignment(horizontal);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  const Gdiplus::SolidBrush brush(ToColor(color));
  graphics.DrawString(text.c_str(), -1, font, ToRectF(box), &format, &brush);
}

}  // namespace kestrune
