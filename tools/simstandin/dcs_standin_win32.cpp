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
//
// The MFCD area is cut at its centre into a left and a right half when it is wider than high, otherwise into an
// upper and a lower half; the first colour paints the left (or upper) half.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct Settings {
  bool window = false;
  RECT frame{};  // left, top, width, height as given
  COLORREF background = RGB(0x20, 0x20, 0x20);
  bool mfcd = false;
  RECT mfcdArea{};
  COLORREF first = RGB(0xFF, 0, 0);
  COLORREF second = RGB(0, 0, 0xFF);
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
    Fill(dc, first, g_settings.first);
    Fill(dc, second, g_settings.second);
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
    std::fputs("usage: DCS.exe [--window l,t,w,h [--background RRGGBB] [--mfcd l,t,r,b] [--colours RRGGBB,RRGGBB]]\n",
                stderr);
    return 2;
  }
  if (!g_settings.window) {
    ::Sleep(INFINITE);
    return 0;
  }
  return RunWindow();
}
