// kestrune-panel: a simulated ICP/DED panel on the Linux side of a serial line (one end of a pty pair whose other
// end the server opens as a COM port).
//
//   kestrune-panel TTY [command ...]
//     lines          ask for all five lines ("@4LCD6") and print them
//     line N         ask for line N (0-4)
//     key K S        send key K (0-99) in state S (0-9)
//     wheel I V      send wheel I at value V (0-12)
//     repeat N       ask for all five lines N times; print how many answers arrived whole
//     wait MS        pause
// Frames are paced so that the server reads each one by itself, as it does from the real board.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tools/panel/panel_link.h"

namespace {

using namespace kestrune::panel;

constexpr int kAnswerWaitMs = 3000;
constexpr auto kFrameGap = std::chrono::milliseconds(30);

int Usage() {
  std::fprintf(stderr, "usage: kestrune-panel TTY [lines | line N | key K S | wheel I V | repeat N | wait MS] ...\n");
  return 2;
}

bool ShowLines(int fd, char digit) {
  std::vector<std::string> lines;
  if (!RequestLines(fd, digit, lines, kAnswerWaitMs)) {
    std::fprintf(stderr, "no answer to %s\n", LineRequest(digit).c_str());
    return false;
  }
  for (const std::string& line : lines) std::printf("|%s|\n", Printable(line).c_str());
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const int fd = OpenPanelPort(argv[1]);
  if (fd < 0) {
    std::fprintf(stderr, "cannot open %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  if (args.empty()) args = {"lines"};
  bool ok = true;
  for (size_t i = 0; i < args.size() && ok; ++i) {
    const std::string& command = args[i];
    auto number = [&](size_t k) { return i + k < args.size() ? std::atoi(args[i + k].c_str()) : -1; };
    if (command == "lines") {
      ok = ShowLines(fd, '6');
    } else if (command == "line" && number(1) >= 0 && number(1) <= 4) {
      ok = ShowLines(fd, static_cast<char>('0' + number(1)));
      i += 1;
    } else if (command == "key" && number(1) >= 0 && number(2) >= 0) {
      ok = WriteFrame(fd, KeyFrame(number(1), number(2)));
      i += 2;
    } else if (command == "wheel" && number(1) >= 0 && number(2) >= 0) {
      ok = WriteFrame(fd, WheelFrame(number(1), number(2)));
      i += 2;
    } else if (command == "repeat" && number(1) > 0) {
      int whole = 0;
      std::vector<std::string> lines;
      for (int n = 0; n < number(1); ++n) whole += RequestLines(fd, '6', lines, kAnswerWaitMs) ? 1 : 0;
      std::printf("%d of %d answers whole\n", whole, number(1));
      ok = whole == number(1);
      i += 1;
    } else if (command == "wait" && number(1) >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(number(1)));
      i += 1;
    } else {
      close(fd);
      return Usage();
    }
    std::this_thread::sleep_for(kFrameGap);
  }
  close(fd);
  return ok ? 0 : 1;
}
