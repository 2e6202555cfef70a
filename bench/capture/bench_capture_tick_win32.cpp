// One capture tick on the path that runs on this machine, with two 426 x 461 MFCD halves: the screen read
// (desktop duplication, or GDI blits where duplication is refused, as under wine), the conversion into the 16-bit
// region images and the JPEG encoding of both halves. Reports the time of a tick and the share of one core that
// 30 ticks a second take (goal: below 25 %). Google Benchmark has no Windows build here, so this is a plain
// timing program; run it under wine with a display (Xvfb).
//
//   bench_capture_tick [ticks]      default 300
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "capture/desktop_capture_win32.h"

namespace {

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
  const auto toSeconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return toSeconds(kernel) + toSeconds(user);
}

double WallSeconds() {
  LARGE_INTEGER frequency, now;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int ticks = argc > 1 ? std::max(10, _wtoi(argv[1])) : 300;
  kestrune::CDesktopCapture capture;
  // Two halves of an 852 x 461 area at the top left of the primary monitor.
  if (!capture.Init({{0, 0, 426, 461}, {426, 0, 852, 461}})) {
    std::fputs("no monitor output holds the regions\n", stderr);
    return 1;
  }
  std::vector<uint8_t> jpeg;
  size_t bytes = 0;
  double captureWall = 0.0;  // screen read and conversion
  const auto tick = [&] {
    const double start = WallSeconds();
    capture.CaptureFrame();
    captureWall += WallSeconds() - start;
    for (int region = 0; region < 2; ++region) {
      if (capture.EncodeRegion(region, jpeg)) bytes += jpeg.size();
    }
  };
  for (int i = 0; i < 10; ++i) tick();  // warm-up: encoder look-up, buffers
  bytes = 0;
  captureWall = 0.0;
  const double cpuStart = CpuSeconds();
  const double wallStart = WallSeconds();
  for (int i = 0; i < ticks; ++i) tick();
  const double wall = (WallSeconds() - wallStart) / ticks;
  const double cpu = (CpuSeconds() - cpuStart) / ticks;
  std::printf("path: %zu output(s) by duplication, %zu by GDI blits\n", capture.DuplicatedOutputs(),
              capture.BlittedOutputs());
  std::printf("ticks: %d, JPEG bytes per tick: %zu\n", ticks, bytes / static_cast<size_t>(ticks));
  std::printf("one tick: %.2f ms wall (read and convert %.2f ms, encode %.2f ms), %.2f ms CPU\n", wall * 1e3,
              captureWall / ticks * 1e3, (wall - captureWall / ticks) * 1e3, cpu * 1e3);
  std::printf("share of one core at 30 ticks a second: %.1f %% (CPU), %.1f %% (wall)\n", cpu * 30 * 100,
              wall * 30 * 100);
  return 0;
}
