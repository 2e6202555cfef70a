// "DCS.exe" stand-in: a process with the simulator's executable name. Without arguments it opens no window and no
// socket and waits until it is ended (the GUI tests end it by its process handle).
//
// With --window it also shows the simulator's window: a top-level window titled "Digital Combat Simulator" with a
// caption, whose client area is painted in solid colours, so a screen capture of it can be checked pixel by pixel:
//
//   DCS.exe --window <left>,<top>,<width>,<height>     the window rectangle (caption and frame included)
//           [--background RRGGBB]                      the client area (default 202020)
//           [--mfcd <left>,<top>,<right>,<bottom>]     the MFCD area in client coordinates
//           [--colours RRGGBB,RRGGBB]                  its two halves (default FF0000,0000FF)
//           [--detail on]                              a fine grain over the two halves
//
// The MFCD area is cut at its centre into a left and a right half when it is wider than high, otherwise into an
// upper and a lower half; the first colour paints the left (or upper) half. With --detail every pixel of a half is
// its colour made a little lighter or darker, in a fixed pseudo-random pattern: like the simulator's displays,
// whose pictures are full of detail, a JPEG frame of such a half is tens of KB rather than a few, while the half
// keeps its colour on average.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

struct Settings {
  bool window = false;
  RECT frame{};  // left, top, width, height as given
  COLORREF background = RGB(0x20, 0x20, 0x20);
  bool mfcd = false;
  RECT mfcdArea{};
  COLORREF first = RGB(0xFF, 0, 0);
  COLORREF second = RGB(0, 0, 0xFF);
  bool detail = false;
};

Settings g_settings;

// A window of fixed size with a caption, as the simulator's windowed mode shows it: without the caption bits it
// has no frame left, so its window rectangle is then its client area.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

bool ParseFour(const wchar_t* text, LONG values[4]) {
  return std::swscanf(text, L"%ld,%ld,%ld,%ld", &values[0], &values[1], &values[2], &values[3]) == 4;
}

bool ParseColour(const wchar_t* text, COLORREF& colour) {
  unsigned value = 0;
  if (std::swscanf(text, L"%6x", &value) != 1) return false;
  colour = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  return true;
}

bool ParseArguments(int argc, wchar_t** argv, Settings& settings) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const wchar_t* name = argv[i];
    const wchar_t* value = argv[i + 1];
    LONG four[4];
    if (std::wcscmp(name, L"--window") == 0 && ParseFour(value, four)) {
      settings.window = true;
      settings.frame = {four[0], four[1], four[2], four[3]};
    } else if (std::wcscmp(name, L"--background") == 0 && ParseColour(value, settings.background)) {
    } else if (std::wcscmp(name, L"--mfcd") == 0 && ParseFour(value, four)) {
      settings.mfcd = true;
      settings.mfcdArea = {four[0], four[1], four[2], four[3]};
    } else if (std::wcscmp(name, L"--detail") == 0 && std::wcscmp(value, L"on") == 0) {
      settings.detail = true;
    } else if (std::wcscmp(name, L"--colours") == 0) {
      const wchar_t* comma = std::wcschr(value, L',');
      if (comma == nullptr || !ParseColour(value, settings.first) || !ParseColour(comma + 1, settings.second)) {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

// One channel of the colour, moved by up to 48 either way and kept within 0 to 255.
BYTE Grain(BYTE channel, uint32_t random) {
  const int value = channel + static_cast<int>(random % 97) - 48;
  return static_cast<BYTE>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// The rectangle in the colour with a fine grain: every pixel lighter or darker by a pseudo-random amount.
void FillWithDetail(HDC dc, const RECT& rect, COLORREF colour) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  uint32_t random = 12345;
  for (uint32_t& pixel : pixels) {
    random = random * 1664525u + 1013904223u;
    const uint32_t moved = random >> 8;
    const BYTE red = Grain(GetRValue(colour), moved);
    const BYTE green = Grain(GetGValue(colour), moved >> 7);
    const BYTE blue = Grain(GetBValue(colour), moved >> 14);
    pixel = (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ::SetDIBitsToDevice(dc, rect.left, rect.top, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(window, &paint);
  RECT client;
  ::GetClientRect(window, &client);
  Fill(dc, client, g_settings.background);
  if (g_settings.mfcd) {
    const RECT& area = g_settings.mfcdArea;
    RECT first = area;
    RECT second = area;
    if (area.right - area.left > area.bottom - area.top) {
      first.right = second.left = (area.left + area.right) / 2;
    } else {
      first.bottom = second.top = (area.top + area.bottom) / 2;
    }
    const auto fill = g_settings.detail ? FillWithDetail : Fill;
    fill(dc, first, g_settings.first);
    fill(dc, second, g_settings.second);
  }
  ::EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(window); return 0;
    case WM_WINDOWPOSCHANGED:
      // Like the simulator, which draws every frame, the picture is drawn again after every move or resize, also
      // after one that asked for no redraw.
      ::InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

int RunWindow() {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"KestruneSimulatorStandIn";
  if (::RegisterClassW(&windowClass) == 0) return 1;
  const RECT& frame = g_settings.frame;
  HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"Digital Combat Simulator",
                                  kWindowStyle | WS_VISIBLE, frame.left, frame.top, frame.right, frame.bottom,
                                  nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (!ParseArguments(argc, argv, g_settings)) {
    std::fputs("usage: DCS.exe [--window l,t,w,h [--background RRGGBB] [--mfcd l,t,r,b] [--colours RRGGBB,RRGGBB]"
               " [--detail on]]\n",
               stderr);
    return 2;
  }
  if (!g_settings.window) {
    ::Sleep(INFINITE);
    return 0;
  }
  return RunWindow();
}
