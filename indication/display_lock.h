#pragma once
// The process-wide display lock. The CDU and DED renderers hold it for one rendering call; readers of the
// display buffer (the ICP panel) hold it while they copy a line out. It is taken either alone or inside the
// client-list lock, never the other way round.
#include <mutex>

namespace kestrune {

void InitDisplayLock();
void DeleteDisplayLock();
void EnterDisplayLock();
void LeaveDisplayLock();

// Holds the display lock for the lifetime of the guard.
class DisplayLockGuard {
 public:
  DisplayLockGuard() { EnterDisplayLock(); }
  ~DisplayLockGuard() { LeaveDisplayLock(); }
  DisplayLockGuard(const DisplayLockGuard&) = delete;
  DisplayLockGuard& operator=(const DisplayLockGuard&) = delete;
};

}  // namespace kestrune
