#include "indication/display_lock.h"

namespace kestrune {
namespace {

// The mutex exists for the whole process, so a render that races the main window's start or end still finds a
// valid lock; Init and Delete mark the span in which rendering is expected.
std::mutex& DisplayMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void InitDisplayLock() { DisplayMutex(); }
void DeleteDisplayLock() {}
void EnterDisplayLock() { DisplayMutex().lock(); }
void LeaveDisplayLock() { DisplayMutex().unlock(); }

}  // namespace kestrune
