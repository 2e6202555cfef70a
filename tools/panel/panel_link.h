#pragma once
// The simulated ICP/DED panel's side of the serial line (a Linux tty, such as one end of a pty pair): it asks for
// DED lines and sends key and wheel frames exactly as the panel's firmware does, one frame per write.
#include <string>
#include <vector>

namespace kestrune::panel {

inline constexpr size_t kLcdLineBytes = 24;

// Opens the tty for reading and writing and puts it into raw mode; -1 (errno set) on failure.
int OpenPanelPort(const std::string& path);
// Puts an open tty into raw mode; false on failure.
bool MakeRaw(int fd);

std::string LineRequest(char digit);           // "@4LCD" + digit
std::string KeyFrame(int key, int state);      // "$6[kk]s]", key 0-99, state 0-9
std::string WheelFrame(int index, int value);  // "#6[ii]vv", index and value 0-99

// Writes the whole frame; false on failure.
bool WriteFrame(int fd, const std::string& frame);
// Reads exactly `count` bytes within timeoutMs; false (with what arrived in `out`) otherwise.
bool ReadExactly(int fd, size_t count, std::string& out, int timeoutMs);
// True when nothing arrives within quietMs.
bool StaysQuiet(int fd, int quietMs);
// Asks for one line ('0'-'4') or all five ('6') and reads the 24-byte answers.
bool RequestLines(int fd, char digit, std::vector<std::string>& lines, int timeoutMs);

// An LCD line for a terminal: printable ASCII as is, every other code as \xNN.
std::string Printable(const std::string& line);

}  // namespace kestrune::panel
