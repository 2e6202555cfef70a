// The main window's header paints itself up to 20 times a second for as long as the program runs: an hour of
// those paints, driven from outside the process, must leave the program's GDI object count where it was.
#include <windows.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <utility>
#include <vector>

#include "support/program_test_win32.h"
#include "tools/probe/gdi_objects_win32.h"

namespace kestrune::probe {
namespace {


// The header repaints 20 times a second: an hour is 72,000 paints. Under wine one paint driven from outside
// takes 6 to 9 ms, so the hour takes about ten minutes; the test runs 4,000 paints (200 seconds of the
// program's life) unless KESTRUNE_PAINT_TICKS asks for more (72000 for the whole hour).
constexpr int kPaintsPerHour = 20 * 3600;
constexpr int kDefaultPaintTicks = 4000;
constexpr int kWarmUpPaints = 500;

int PaintTicks() {
  wchar_t text[16] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"KESTRUNE_PAINT_TICKS", text, 16);
  if (length == 0 || length >= 16) return kDefaultPaintTicks;
  const int ticks = static_cast<int>(std::wcstol(text, nullptr, 10));
  return ticks > 0 && ticks <= kPaintsPerHour ? ticks : kDefaultPaintTicks;
}

RECT ChildRectInParent(HWND parent, int id) {
  RECT r{};
  ::GetWindowRect(::GetDlgItem(parent, id), &r);
  ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The header strip as the window lays it out: from the left edge to the capture-rate control's right edge + 5,
// down to the separator line.
RECT HeaderRect(HWND main) {
  return RECT{0, 0, ChildRectInParent(main, 1052).right + 5, ChildRectInParent(main, 1090).top};
}

// One paint of the header, as the 50 ms animation timer asks for it: the header is invalidated and the window
// paints it before the call returns.
void RepaintHeader(HWND main, const RECT& header) {
  ::RedrawWindow(main, &header, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The screen's colours over the export-setting gear (40 x 40 at the header's top-left + (5, 6)), every 4 pixels.
std::vector<COLORREF> GearPixels(HWND main) {
  POINT origin{5, 6};
  ::ClientToScreen(main, &origin);
  std::vector<COLORREF> pixels;
  const HDC screen = ::GetDC(nullptr);
  for (int y = 0; y < 40; y += 4) {
    for (int x = 0; x < 40; x += 4) pixels.push_back(::GetPixel(screen, origin.x + x, origin.y + y));
  }
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

// The count once two readings a second apart agree (the program's own timers may hold an object for a moment).
std::optional<size_t> SteadyGdiObjectCount(HANDLE process) {
  std::optional<size_t> last = GdiObjectCount(process);
  for (int attempt = 0; attempt < 10 && last.has_value(); ++attempt) {
    ::Sleep(1000);
    const std::optional<size_t> now = GdiObjectCount(process);
    if (now == last) return now;
    last = now;
  }
  return std::nullopt;
}

class KestrunePaint : public ProgramTest {};

TEST_F(KestrunePaint, AnHourOfHeaderPaintsLeavesTheGdiObjectCountUnchanged) {
  const HWND main = StartToMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(GdiObjectCount(program_.process).has_value());
  const RECT header = HeaderRect(main);
  ASSERT_GT(header.right, 0);
  ASSERT_GT(header.bottom, 0);

  // The checklist fills the lists first (its last step writes row 9); the objects it makes are not the paint's.
  ASSERT_TRUE(WaitUntil([&] { return ReadListView(::GetDlgItem(main, 1000), 1).size() >= 10; }, kWaitMs));

  // Each paint moves the gear's fade on by one step (the pointer is not over the header), so the paints show on
  // the screen. wine hands a window's pixels to the X server a little later, so each look waits for the change.
  for (int i = 0; i < kWarmUpPaints; ++i) RepaintHeader(main, header);
  std::vector<COLORREF> previous = GearPixels(main);
  int changes = 0;
  for (int i = 0; i < 10; ++i) {
    RepaintHeader(main, header);
    std::vector<COLORREF> now;
    changes += WaitUntil(
                   [&] {
                     now = GearPixels(main);
                     return now != previous;
                   },
                   1000)
                   ? 1
                   : 0;
    previous = std::move(now);
  }
  EXPECT_GE(changes, 8) << "the repaints do not reach the window";

  // Fonts and pictures are made at the first paints and kept; the count after the warm-up is the one to hold.
  const std::optional<size_t> before = SteadyGdiObjectCount(program_.process);
  ASSERT_TRUE(before.has_value());
  const int paints = PaintTicks();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < paints; ++i) RepaintHeader(main, header);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::optional<size_t> after = SteadyGdiObjectCount(program_.process);
  std::printf("%d header paints in %.1f s; GDI objects: %zu before, %zu after\n", paints, seconds, *before,
              after.value_or(0));
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(*after, *before);
}

}  // namespace
}  // namespace kestrune::probe
