// kestrune-canvasview: the monitor-layout canvas in a window of the export-settings dialog's canvas size, for
// review screenshots.
//
//   kestrune-canvasview <layout> <rect file> <done file>
//
// layout: "desktop" (this machine's monitors) or "three" (1920 x 1080 primary, 2560 x 1440 right of it, 1280 x
// 1024 left of it and lower). The canvas is set up as the export-settings dialog leaves it: every monitor in the
// unselected look, the second one marked in the monitor list, the kneeboard and both MFCDs on, the simulator area
// over the primary monitor and part of the next one. Once painted, "<left> <top> <width> <height>" of the window
// goes into the rect file; the program ends when the done file appears (or after a minute).
#include <windows.h>

#include <cstdio>
#include <string>

#include "layout/monitor_canvas_win32.h"
#include "resources/resource_ids.h"
#include "simsetup/monitor_list_win32.h"
#include "ui/gdi.h"

namespace {

using namespace kestrune;

constexpr wchar_t kFrameClass[] = L"KestruneCanvasView";
constexpr UINT_PTR kDoneTimer = 1;
constexpr int kCanvasWidth = 810;   // the dialog's placeholder: 539 x 189 dialog units of Arial 8
constexpr int kCanvasHeight = 310;

MonitorRecord Monitor(int left, int top, int right, int bottom, bool primary) {
  MonitorRecord record;
  record.monitor = {left, top, right, bottom};
  record.workArea = record.monitor;
  record.primary = primary ? 1 : 0;
  record.flags = primary ? 1u : 0u;
  record.scalePercent = 100;
  return record;
}

std::vector<MonitorRecord> ThreeMonitors() {
  return {Monitor(0, 0, 1920, 1080, true), Monitor(1920, -200, 4480, 1240, false),
          Monitor(-1280, 300, 0, 1324, false)};
}

std::wstring g_doneFile;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kDoneTimer) {
    static int ticks = 0;
    if (::GetFileAttributesW(g_doneFile.c_str()) != INVALID_FILE_ATTRIBUTES || ++ticks > 600) ::PostQuitMessage(0);
    return 0;
  }
  if (message == WM_SETUP_CHANGED) return 0;
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: kestrune-canvasview desktop|three <rect file> <done file>\n", stderr);
    return 2;
  }
  const std::wstring layout = argv[1];
  g_doneFile = argv[3];
  ui::GdiplusSession gdiplus;

  WNDCLASSEXW frameClass{};
  frameClass.cbSize = sizeof frameClass;
  frameClass.lpfnWndProc = FrameProc;
  frameClass.hInstance = ::GetModuleHandleW(nullptr);
  frameClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frameClass.lpszClassName = kFrameClass;
  ::RegisterClassExW(&frameClass);
  const HWND frame = ::CreateWindowExW(0, kFrameClass, L"Export setting", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40,
                                      kCanvasWidth + 20, kCanvasHeight + 20, nullptr, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
  if (frame == nullptr) return 3;

  CMonitorDCS canvas(layout == L"three" ? CMonitorBase::MonitorSource(ThreeMonitors)
                                        : [] { return EnumerateDisplayMonitors(MonitorScale::kFill); });
  CFloatRect place;
  place.SetRect(10, 10, 10 + kCanvasWidth, 10 + kCanvasHeight);
  if (canvas.Create(frame, kCanvasControlId, IDB_BEZEL_SELECTED, IDB_BEZEL, place) == 0) return 4;

  // As the export-settings dialog sets it up.
  for (int i = 0; i < canvas.GetMonitorCount(); ++i) canvas.SetMonitorSelected(i, 0);
  if (MonitorRecord* marked = canvas.GetMonitor(1)) marked->listMark = 1;
  canvas.Redraw();
  MonitorLayoutBlock blocks;
  MonitorOptionsBlock options;
  canvas.ExportSettings(&blocks, &options);
  if (canvas.GetMonitorCount() > 1) {
    blocks.simulatorDesktop.SetRect(0, 0, 3200, 1080);
    blocks.centerDesktop.SetRect(200, 0, 1720, 1080);
    blocks.mfcdDesktop.SetRect(2200, 100, 3052, 561);
  } else {
    blocks.centerDesktop.SetRect(blocks.simulatorDesktop.left + 300, blocks.simulatorDesktop.top,
                                 blocks.simulatorDesktop.right - 500, blocks.simulatorDesktop.bottom);
  }
  options.kneeboardOn = 1;
  options.mfcd1On = 1;
  options.mfcd2On = 1;
  canvas.ImportSettings(&blocks, &options);
  ::InvalidateRect(canvas.Handle(), nullptr, TRUE);
  ::UpdateWindow(frame);
  ::UpdateWindow(canvas.Handle());
  // wine hands the pixels to the X server a moment after the paint.
  ::Sleep(700);

  RECT window{};
  ::GetWindowRect(frame, &window);
  if (FILE* out = _wfopen(argv[2], L"w")) {
    std::fprintf(out, "%ld %ld %ld %ld\n", window.left, window.top, window.right - window.left,
                 window.bottom - window.top);
    std::fclose(out);
  }
  ::SetTimer(frame, kDoneTimer, 100, nullptr);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  canvas.Destroy();
  ::DestroyWindow(frame);
  return 0;
}
