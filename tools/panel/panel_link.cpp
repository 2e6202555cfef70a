#include "tools/panel/panel_link.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace kestrune::panel {
namespace {

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof(text), "%02d", value < 0 ? 0 : value % 100);
  return text;
}

}  // namespace

bool MakeRaw(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return false;
  cfmakeraw(&settings);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

int OpenPanelPort(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (!MakeRaw(fd)) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

std::string LineRequest(char digit) { return std::string("@4LCD") + digit; }

std::string KeyFrame(int key, int state) {
  return "$6[" + TwoDigits(key) + "]" + static_cast<char>('0' + (state < 0 ? 0 : state % 10)) + "]";
}

std::string WheelFrame(int index, int value) { return "#6[" + TwoDigits(index) + "]" + TwoDigits(value); }

bool WriteFrame(int fd, const std::string& frame) {
  size_t done = 0;
  while (done < frame.size()) {
    const ssize_t n = write(fd, frame.data() + done, frame.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return tcdrain(fd) == 0 || errno == ENOTTY;
}

bool ReadExactly(int fd, size_t count, std::string& out, int timeoutMs) {
  out.clear();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[256];
    const size_t want = std::min(sizeof(buffer), count - out.size());
    const ssize_t n = read(fd, buffer, want);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    out.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool StaysQuiet(int fd, int quietMs) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, quietMs) == 0;
}

bool RequestLines(int fd, char digit, std::vector<std::string>& lines, int timeoutMs) {
  lines.clear();
  const size_t count = digit == '6' ? 5 : 1;
  if (!WriteFrame(fd, LineRequest(digit))) return false;
  std::string bytes;
  if (!ReadExactly(fd, count * kLcdLineBytes, bytes, timeoutMs)) return false;
  for (size_t i = 0; i < count; ++i) lines.push_back(bytes.substr(i * kLcdLineBytes, kLcdLineBytes));
  return true;
}

std::string Printable(const std::string& line) {
  std::string text;
  for (unsigned char c : line) {
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

}  // namespace kestrune::panel
